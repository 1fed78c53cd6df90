/*
 * Checks that SpinLockGuard makes increments mutually exclusive: four threads each add 100000 to a
 * plain counter, so any lost update leaves the total below 400000.
 */
#include "keldor/memory/spin_lock.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

namespace Keldor {
namespace {

TEST(SpinLock, GuardsMakeIncrementsMutuallyExclusive) {
  constexpr int THREADS = 4;
  constexpr int INCREMENTS = 100000;
  SpinLock lock;
  long counter = 0;  // deliberately not atomic: only the lock protects it
  std::latch start(THREADS);
  std::vector<std::thread> threads;
  threads.reserve(THREADS);
  for (int t = 0; t < THREADS; ++t) {
    threads.emplace_back([&] {
      // The latch releases the threads only once all four arrive, so their increments overlap
      // rather than run one after another.
      start.arrive_and_wait();
      for (int i = 0; i < INCREMENTS; ++i) {
        SpinLockGuard guard(lock);
        counter = counter + 1;
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(counter, long{THREADS} * INCREMENTS);
}

}  // namespace
}  // namespace Keldor
