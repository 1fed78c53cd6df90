#pragma once
// The desktop application: the window with the embedded page, the platform
// services in their order, set-up, the single-instance guard, and the GTK main
// loop on the main thread. The process ends inside the loop.

#include "host_services.h"

namespace keldor {

[[noreturn]] void run(int argc, char** argv, CrashMessages& crash_messages);

}  // namespace keldor
