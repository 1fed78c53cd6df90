#pragma once
// How the program ends: training is stopped and waited for, the registered
// clean-ups run, and the process ends without static destruction (the
// engine's detached threads must not meet destroyed globals).

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "plugin.h"

namespace keldor {

// Runs, on the thread that ends the process, before it ends (in the order given).
void at_orderly_exit(std::function<void()> clean_up);

[[noreturn]] void exit_process(int code);

// Shows why the program ends (a dialog), before it ends.
using TellFailure = std::function<void(const std::string& text)>;

// Starts `program` afresh with `arguments` in place of this process. When it
// cannot, says why on standard error and through `tell`, and ends with 1.
[[noreturn]] void restart_process(const std::filesystem::path& program,
                                  const std::vector<std::string>& arguments,
                                  const TellFailure& tell);

// "plugin:process|exit" {"code"} and "plugin:process|restart".
PluginHandler process_plugin(std::filesystem::path program, std::vector<std::string> arguments,
                             TellFailure tell);
// "plugin:os|platform".
PluginHandler os_plugin();

}  // namespace keldor
