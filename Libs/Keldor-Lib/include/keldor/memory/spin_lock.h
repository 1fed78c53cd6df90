#pragma once
// A one-byte busy-wait lock for the engine's short critical sections: a game
// node's buffers and children, and every arena operation. Waiters spin on a
// plain read and only retry the exchange once the byte reads free, so a held
// lock costs its waiters no cache-line ping-pong.

#include <atomic>
#include <cstdint>

namespace Keldor {

class SpinLock {
 public:
  SpinLock() = default;
  SpinLock(const SpinLock&) = delete;
  SpinLock& operator=(const SpinLock&) = delete;

  void acquire() noexcept {
    while (held_.exchange(HELD, std::memory_order_acquire) != FREE) {
      while (held_.load(std::memory_order_relaxed) != FREE) {
      }
    }
  }

  void release() noexcept { held_.store(FREE, std::memory_order_release); }

 private:
  static constexpr std::uint8_t FREE = 0;
  static constexpr std::uint8_t HELD = 1;

  std::atomic<std::uint8_t> held_{FREE};
};

static_assert(sizeof(SpinLock) == 1, "a game node reserves one byte for its lock");

// Holds a SpinLock for the guard's scope, exceptions included.
class SpinLockGuard {
 public:
  explicit SpinLockGuard(SpinLock& lock) noexcept : lock_(lock) { lock_.acquire(); }
  ~SpinLockGuard() { lock_.release(); }
  SpinLockGuard(const SpinLockGuard&) = delete;
  SpinLockGuard& operator=(const SpinLockGuard&) = delete;

 private:
  SpinLock& lock_;
};

}  // namespace Keldor
