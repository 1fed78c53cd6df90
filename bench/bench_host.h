#pragma once
// What a bench that drives the bridge's commands needs of the window's host:
// its process cells set as the host's set-up leaves them, with the hand
// tables generated.

#include <iostream>
#include <string>
#include <string_view>

#include "host_services.h"
#include "quiet_stdout.h"
#include "testing/bridge_host.h"

namespace KeldorBench {

// Events go nowhere, but an error or crash message the bridge reports is said,
// so a bench whose figures rest on a failed command does not pass for a
// measurement.
class QuietApp : public keldor::AppHandle, public keldor::CrashMessages {
 public:
  bool emit(std::string_view event, std::string payload) override {
    if (event == "error_callback") {
      std::cerr << "error_callback " << payload << '\n';
    }
    return true;
  }
  void capture_message(std::string_view text) override {
    std::cerr << "crash message: " << text << '\n';
  }
};

// The heavy commands' bodies run on `pool`; false when the hand tables could
// not be generated.
inline bool setUpHost(keldor::BlockingPool& pool) {
  static QuietApp app;
  const QuietStdout quiet;
  return keldor::set_up_bridge_host(app, app, pool);
}

}  // namespace KeldorBench
