/*
 * Lets one cancelRunning call flag every call in progress. Each Call adds its own atomic flag to
 * running_ under the mutex when constructed and removes it in finish, which the destructor also
 * runs. finish returns whether the call was cancelled.
 */
#include "keldor/solver/cancellable_calls.h"

#include <algorithm>

namespace Keldor {

CancellableCalls::Call::Call(CancellableCalls& calls) : calls_(calls) {
  const std::lock_guard lock(calls_.mutex_);
  calls_.running_.push_back(&cancelled_);
}

CancellableCalls::Call::~Call() {
  finish();
}

bool CancellableCalls::Call::finish() {
  // listening_ makes a second finish, such as the destructor's, skip the removal.
  if (listening_) {
    const std::lock_guard lock(calls_.mutex_);
    std::erase(calls_.running_, &cancelled_);
    listening_ = false;
  }
  return cancelled_.load();
}

void CancellableCalls::cancelRunning() {
  const std::lock_guard lock(mutex_);
  for (std::atomic<bool>* cancelled : running_) {
    cancelled->store(true);
  }
}

}  // namespace Keldor
