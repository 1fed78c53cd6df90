#pragma once
// The updater as the page drives it: "check" answers null or
// {"version", "notes"}; "download_and_install" reports "update_progress"
// events and answers null once the new program is in place. Both run on
// threads of their own, never on the workers that run the solver's commands:
// a slow server holds neither the window nor a build. One check and one
// download at most are under way at a time; a second asker joins it and gets
// its answer.

#include <memory>

#include "plugin.h"
#include "updater.h"

namespace keldor {

PluginHandler updater_plugin(std::shared_ptr<const Updater> updater, AppHandle& events);

}  // namespace keldor
