#pragma once
// The keep-awake plugin "nosleep": "start" while the solver trains, "stop"
// once it has exited. Each takes a null (or absent) payload and answers null.

#include "plugin.h"

namespace keldor {

PluginHandler nosleep_plugin_init();

}  // namespace keldor
