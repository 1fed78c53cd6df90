#pragma once
// Holds the machine awake: a logind inhibitor of idle and sleep, held as long
// as its file descriptor stays open. Where no inhibit service answers, the
// request is logged once, and asked again no sooner than a minute later, so a
// page that says "start" every second does not keep calling a dead service.

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace keldor {

class KeepAwake {
 public:
  // Answers an inhibitor's descriptor, or -1 with `reason` set. May block.
  using Inhibit = std::function<int(std::string& reason)>;

  explicit KeepAwake(Inhibit inhibit);
  ~KeepAwake();
  KeepAwake(const KeepAwake&) = delete;
  KeepAwake& operator=(const KeepAwake&) = delete;

  // Repeated starts keep the one inhibitor.
  void start();
  void stop();
  bool holding() const { return inhibitor_fd_ >= 0; }

  static constexpr std::chrono::seconds kRetryAfter{60};

 private:
  Inhibit inhibit_;
  int inhibitor_fd_ = -1;
  bool reported_unavailable_ = false;
  std::optional<std::chrono::steady_clock::time_point> failed_at_;
};

// The system bus's logind inhibitor (a call of up to 2 s).
int take_logind_inhibitor(std::string& reason);

}  // namespace keldor
