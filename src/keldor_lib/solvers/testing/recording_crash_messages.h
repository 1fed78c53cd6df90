#pragma once
// A crash-report client for the bridge's tests: it keeps every message it is
// given, from whichever thread, until the test takes them.

#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host_services.h"

namespace keldor {

class RecordingCrashMessages : public CrashMessages {
 public:
  void capture_message(std::string_view text) override {
    const std::lock_guard lock(mutex_);
    messages_.emplace_back(text);
  }
  std::vector<std::string> take() {
    const std::lock_guard lock(mutex_);
    return std::exchange(messages_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> messages_;
};

}  // namespace keldor
