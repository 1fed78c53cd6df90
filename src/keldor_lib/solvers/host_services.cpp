#include "host_services.h"

#include <atomic>
#include <cstdlib>
#include <iostream>

namespace keldor {

namespace {

std::atomic<PanicHandler> panic_handler{nullptr};

}  // namespace

void set_panic_handler(PanicHandler handler) {
  panic_handler.store(handler);
}

void panic(std::string_view message) {
  if (const PanicHandler handler = panic_handler.load()) {
    handler(message);
  }
  // A handler must not return; without one, the text is all there is to report.
  std::cerr << message << '\n' << std::flush;
  std::abort();
}

}  // namespace keldor
