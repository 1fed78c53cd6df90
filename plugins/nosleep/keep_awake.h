#pragma once
// Holds the machine awake: a logind inhibitor of idle and sleep, held as long
// as its file descriptor stays open. Where no inhibit service answers, the
// request is logged once and the program goes on.

namespace keldor {

class KeepAwake {
 public:
  KeepAwake() = default;
  ~KeepAwake();
  KeepAwake(const KeepAwake&) = delete;
  KeepAwake& operator=(const KeepAwake&) = delete;

  // Repeated starts keep the one inhibitor.
  void start();
  void stop();
  bool holding() const { return inhibitor_fd_ >= 0; }

 private:
  int inhibitor_fd_ = -1;
  bool reported_unavailable_ = false;
};

}  // namespace keldor
