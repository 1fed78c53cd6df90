// Usage: panic_probe REPORT_DIR MODE, MODE one of before-setup, worker-panic,
// uncaught-exception, two-panics, message, invalid-utf8, segfault,
// scheme-registration.
// Sets up the process as the program does, then fails as MODE says
// (scheme-registration: registers the link handler for real during set-up and
// ends with status 0 once set-up is done).

#include <sys/mman.h>
#include <unistd.h>

#include <stdexcept>
#include <string_view>
#include <thread>

#include "crash_reporting.h"
#include "fatal_error.h"
#include "fatal_signal.h"
#include "process_cells.h"
#include "setup.h"
#include "url_scheme_registration.h"
#include "worker_pool.h"

namespace {

class NoEvents final : public keldor::AppHandle {
 public:
  bool emit(std::string_view /*event*/, std::string /*payload*/) override { return true; }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    return 2;
  }
  const std::string_view mode = argv[2];
  auto settings = keldor::crash_report_settings();
  settings.directory = argv[1];
  auto* client = new keldor::CrashReportClient(settings);
  keldor::install_fatal_error_policy(*client);
  keldor::install_fatal_signal_report(settings.directory, settings.release);
  if (mode == "before-setup") {
    keldor::panic("panic before set-up");
  }
  auto* events = new NoEvents();
  auto* messages = new keldor::CrashMessagesToClient(*client);
  auto* pool = new keldor::WorkerPool(2);
  keldor::setup({events, messages, pool, [mode] {
                   return mode == "scheme-registration"
                              ? keldor::register_url_scheme_handler("keldor", "/opt/keldor/keldor")
                              : std::string();
                 }});
  if (mode == "scheme-registration") {
    ::_exit(0);
  }
  if (mode == "worker-panic") {
    std::thread([] { keldor::panic("panic on a worker"); }).join();
  } else if (mode == "uncaught-exception") {
    std::thread([] { throw std::runtime_error("nobody caught this"); }).join();
  } else if (mode == "two-panics") {
    std::thread first([] { keldor::panic("first of two"); });
    std::thread second([] { keldor::panic("second of two"); });
    first.join();
    second.join();
  } else if (mode == "segfault") {
    std::thread([] {
      // A page that may not be touched: a real fault, which the sanitizers
      // do not stop before it happens.
      void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      *static_cast<volatile int*>(page) = 1;
    }).join();
  } else if (mode == "invalid-utf8") {
    keldor::panic("cannot write /home/\xff\xfe/keldor");
  } else if (mode == "message") {
    (*keldor::CRASH_MESSAGES.get())->capture_message("Tree Size Estimation Error");
    ::_exit(0);
  }
  return 4;
}
