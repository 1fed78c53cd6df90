/*
 * Ends or restarts the process in a fixed order. Training is stopped and waited for, the
 * registered clean-ups run under their lock, and both standard streams are flushed. Then _exit or
 * execv ends the process without normal shutdown. The process and os plugins expose these
 * operations, and the platform name, to the page.
 */
#include "process_control.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "setup.h"
#include "solver_commands.h"

namespace keldor {

namespace {

std::mutex clean_ups_mutex;
std::vector<std::function<void()>>& clean_ups() {
  // The list is allocated once and never destroyed, so no destructor of it runs at static
  // destruction.
  static auto* list = new std::vector<std::function<void()>>();  // never destroyed
  return *list;
}

void stop_in_order() {
  stop_training_and_wait();
  // Clean-ups run with the lock held, so a clean-up must not call at_orderly_exit.
  const std::lock_guard lock(clean_ups_mutex);
  for (const auto& clean_up : clean_ups()) {
    clean_up();
  }
  std::fflush(stdout);
  std::fflush(stderr);
}

}  // namespace

void at_orderly_exit(std::function<void()> clean_up) {
  const std::lock_guard lock(clean_ups_mutex);
  clean_ups().push_back(std::move(clean_up));
}

void exit_process(int code) {
  stop_in_order();
  ::_exit(code);
}

void restart_process(const std::filesystem::path& program,
                     const std::vector<std::string>& arguments, const TellFailure& tell) {
  stop_in_order();
  // execv takes mutable char pointers ending with a null. The strings remain owned by arguments.
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const auto& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  ::execv(program.c_str(), argv.data());
  // Runs only when execv returned, which means it failed. The text names the program and errno's
  // reason, for example "Permission denied" for a file without execute permission.
  const std::string text =
      "Restart failed: cannot start " + program.string() + ": " + std::strerror(errno);
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
  tell(text);
  ::_exit(1);
}

PluginHandler process_plugin(std::filesystem::path program, std::vector<std::string> arguments,
                             TellFailure tell) {
  return [program = std::move(program), arguments = std::move(arguments), tell = std::move(tell)](
             std::string_view operation, const nlohmann::json& args, const Reply& reply) {
    // restart_process never returns, so a restart is never replied to.
    if (operation == "restart") {
      restart_process(program, arguments, tell);
    }
    if (operation != "exit") {
      return false;
    }
    const auto code = args.find("code");
    // A missing code exits with 0. A non-integer code is rejected, and the process keeps running.
    if (code != args.end() && !code->is_number_integer()) {
      reply(invalid_args("code", "plugin:process|exit", "expected an integer"));
      return true;
    }
    exit_process(code != args.end() ? code->get<int>() : 0);
  };
}

PluginHandler os_plugin() {
  return [](std::string_view operation, const nlohmann::json& /*args*/, const Reply& reply) {
    if (operation != "platform") {
      return false;
    }
    // The answer is a fixed string, not queried from the system.
    reply(answer("linux"));
    return true;
  };
}

}  // namespace keldor
