#pragma once
// Set-up: runs once on the main thread before the page's first command and
// fills the process-wide cells every command relies on.

#include <functional>
#include <string>

#include "host_services.h"

namespace keldor {

struct SetupServices {
  AppHandle* app = nullptr;
  CrashMessages* crash_messages = nullptr;
  BlockingPool* blocking_pool = nullptr;
  // Registers the deep-link URL scheme; answers "" or why it failed (one line
  // on the error stream then, and set-up goes on).
  std::function<std::string()> register_url_scheme;
};

void setup(const SetupServices& services);

// The solver is stopped and, when it was training, waited for: the engine's
// training thread must not outlive the process's orderly end.
void stop_training_and_wait();

}  // namespace keldor
