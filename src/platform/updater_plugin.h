#pragma once
// The updater as the page drives it: "check" answers null or
// {"version", "notes"}; "download_and_install" reports "update_progress"
// events and answers null once the new program is in place. Both run on the
// blocking pool: downloads never hold the window.

#include <memory>

#include "plugin.h"
#include "updater.h"

namespace keldor {

PluginHandler updater_plugin(std::shared_ptr<const Updater> updater, AppHandle& events,
                             BlockingPool& pool);

}  // namespace keldor
