#pragma once
// The keep-awake plugin "nosleep": "start" while the solver trains, "stop"
// once it has exited. Each takes a null (or absent) payload and answers null.
// Both run as tasks off the main thread, one after another in the order they
// came, since the system service they call may take seconds to answer.

#include "keep_awake.h"
#include "plugin.h"

namespace keldor {

PluginHandler nosleep_plugin_init();

// The same plugin over another inhibitor.
PluginHandler nosleep_plugin(KeepAwake::Inhibit inhibit);

}  // namespace keldor
