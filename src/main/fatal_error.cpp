#include "fatal_error.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <exception>

#include "host_services.h"

namespace keldor {

namespace {

CrashReportClient* reporting_client = nullptr;
constexpr std::chrono::milliseconds kFlushBound{2000};

[[noreturn]] void report_and_abort(std::string_view message) {
  // The first panic ends the process; any other panicking thread waits for it,
  // so there is exactly one report.
  static std::atomic_flag panicking = ATOMIC_FLAG_INIT;
  if (panicking.test_and_set()) {
    for (;;) {
      ::pause();
    }
  }
  // Whatever the report throws stays here: an exception leaving this path would
  // come back through terminate and wait forever behind the flag above.
  try {
    if (reporting_client != nullptr) {
      reporting_client->capture_panic(message);
      reporting_client->flush(kFlushBound);
    }
  } catch (...) {  // NOLINT(bugprone-empty-catch): the process ends either way
  }
  abort_panic_hook();
}

void on_panic(std::string_view message) {
  report_and_abort(message);
}

[[noreturn]] void on_terminate() {
  try {
    if (const auto current = std::current_exception()) {
      std::rethrow_exception(current);
    }
    report_and_abort("terminate called without an active exception");
  } catch (const std::exception& error) {
    report_and_abort(error.what());
  } catch (...) {
    report_and_abort("uncaught exception of an unknown type");
  }
}

}  // namespace

void install_fatal_error_policy(CrashReportClient& client) {
  reporting_client = &client;
  set_panic_handler(&on_panic);
  std::set_terminate(&on_terminate);
}

void abort_panic_hook() {
  // SIGABRT with its default action: no handler of ours or of a library runs.
  std::signal(SIGABRT, SIG_DFL);
  std::abort();
}

}  // namespace keldor
