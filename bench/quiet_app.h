#pragma once
// The window's stand-in for a bench that drives the bridge's commands: events
// go nowhere, but an error the bridge reports is said, so a bench whose figures
// rest on a failed command does not pass for a measurement.

#include <iostream>
#include <string>
#include <string_view>

#include "host_services.h"

namespace KeldorBench {

class QuietApp : public keldor::AppHandle {
 public:
  bool emit(std::string_view event, std::string payload) override {
    if (event == "error_callback") {
      std::cerr << "error_callback " << payload << '\n';
    }
    return true;
  }
};

}  // namespace KeldorBench
