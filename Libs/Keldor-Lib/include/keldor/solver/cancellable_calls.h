#pragma once
// The calls of one solver that a cancel stops: its size estimates and builds.
// A cancel reaches every such call running when it is sent, and none that
// starts after it, whatever call of the solver comes next; so a host may send
// a cancel just before it starts a call without stopping that call.

#include <atomic>
#include <mutex>
#include <vector>

namespace Keldor {

class CancellableCalls {
 public:
  // One call, reached by the cancels sent from its construction until it
  // finishes.
  class Call {
   public:
    explicit Call(CancellableCalls& calls);
    ~Call();
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    // Raised by the first cancel that reaches the call; the tree builder
    // stops on it.
    const std::atomic<bool>& cancelled() const { return cancelled_; }

    // Stops listening and answers whether a cancel reached the call: a
    // cancel sent after this is one sent after the call's answer.
    bool finish();

   private:
    CancellableCalls& calls_;
    std::atomic<bool> cancelled_{false};
    bool listening_ = true;
  };

  CancellableCalls() = default;
  CancellableCalls(const CancellableCalls&) = delete;
  CancellableCalls& operator=(const CancellableCalls&) = delete;

  // Cancels every call running now.
  void cancelRunning();

 private:
  std::mutex mutex_;
  std::vector<std::atomic<bool>*> running_;
};

}  // namespace Keldor
