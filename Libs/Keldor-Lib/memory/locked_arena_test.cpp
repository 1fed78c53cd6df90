/*
 * Tests LockedArena as a bump allocator over one committed block. Runs come back adjacent until
 * the block is full, and refused counts leave the arena usable. reserve(0) and release() leave
 * nothing to allocate from, and each new block reads as zero. Concurrent runs never overlap, and
 * the outcome of pinning decides whether reserve() keeps the block. The fixture swaps
 * PlatformMemory's lock function to force each pinning outcome and puts the original back
 * afterwards.
 */
#include "keldor/memory/locked_arena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "platform_memory.h"

namespace Keldor {
namespace {

// Same limit as the arena's own check: the largest float count whose byte size, times 4, still
// fits in 64 bits.
constexpr std::uint64_t MAX_FLOAT_COUNT = (std::uint64_t{1} << 62) - 1;

// Follows mlock's convention of returning -1 with errno set. PlatformMemory::lock() turns that
// into the returned error code.
template <int Error>
int refuseLock(const void*, std::size_t) {
  errno = Error;
  return -1;
}

int grantLock(const void*, std::size_t) {
  return 0;
}

// Every test starts and ends with an empty arena and the real pinning function.
class LockedArenaTest : public testing::Test {
 protected:
  // Every test starts from an empty arena, whatever an earlier test left behind.
  void SetUp() override { LockedArena::release(); }
  // The original lock function is put back only if a test swapped it, and the arena is emptied
  // again.
  void TearDown() override {
    if (realLock_ != nullptr) {
      PlatformMemory::exchangeLockFunction(realLock_);
    }
    LockedArena::release();
  }

  // Only the first swap returns the original function; later swaps return test functions. So only
  // that first previous value is kept for TearDown.
  void useLockFunction(PlatformMemory::LockFunction lockFunction) {
    const PlatformMemory::LockFunction previous =
        PlatformMemory::exchangeLockFunction(lockFunction);
    if (realLock_ == nullptr) {
      realLock_ = previous;
    }
  }

  // Reserves with the real pinning function, keeping the console quiet.
  static void reserveQuietly(std::uint64_t bytes) {
    // Captures stdout to swallow the working-set and LOCKED lines that reserve() prints.
    testing::internal::CaptureStdout();
    LockedArena::reserve(bytes);
    testing::internal::GetCapturedStdout();
  }

 private:
  PlatformMemory::LockFunction realLock_ = nullptr;
};

bool allZero(const float* floats, std::uint64_t count) {
  return std::all_of(floats, floats + count, [](float value) { return value == 0.0f; });
}

// The block is 4 * N bytes, which is N floats. The runs in each case add up to exactly N, so each
// case ends with the block full.
TEST_F(LockedArenaTest, RunsAreAdjacentUntilTheBlockIsFull) {
  constexpr std::uint64_t N = 64 * 1024;
  struct Case {
    const char* name;
    std::vector<std::uint64_t> counts;  // together exactly N
  };
  const std::vector<Case> cases = {
      {"one run of the whole block", {N}},
      {"two runs", {1, N - 1}},
      {"three runs", {N / 2, N / 4, N / 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // reserve() frees the previous case's block first, so each case starts from offset 0.
    reserveQuietly(4 * N);
    float* expected = LockedArena::allocate(c.counts.front());
    for (std::size_t i = 1; i < c.counts.size(); ++i) {
      expected += c.counts[i - 1];
      EXPECT_EQ(LockedArena::allocate(c.counts[i]), expected);
    }
    // With every float handed out, even a single one more is refused.
    EXPECT_THROW(LockedArena::allocate(1), std::bad_alloc);
  }
}

TEST_F(LockedArenaTest, RefusedRequestsLeaveTheArenaUsable) {
  constexpr std::uint64_t N = 1024;
  // A block of N floats. After one float is taken, N - 1 are left.
  reserveQuietly(4 * N);
  float* first = LockedArena::allocate(1);
  // With one float used, 4 * MAX_FLOAT_COUNT more bytes would wrap past 2^64.
  for (std::uint64_t count : {std::uint64_t{0}, N, MAX_FLOAT_COUNT, MAX_FLOAT_COUNT + 1,
                              std::numeric_limits<std::uint64_t>::max()}) {
    SCOPED_TRACE(count);
    // 0 is refused outright, and N is one more than remains. MAX_FLOAT_COUNT fits the size check
    // but not the room left. Anything above MAX_FLOAT_COUNT is refused before any multiplication.
    EXPECT_THROW(LockedArena::allocate(count), std::bad_alloc);
  }
  // The refusals moved nothing: the remaining N - 1 floats still start right after the first one.
  EXPECT_EQ(LockedArena::allocate(N - 1), first + 1);
}

TEST_F(LockedArenaTest, NoBlockMeansNoAllocation) {
  EXPECT_THROW(LockedArena::allocate(1), std::bad_alloc);
  reserveQuietly(4096);
  LockedArena::reserve(0);
  EXPECT_THROW(LockedArena::allocate(1), std::bad_alloc);
  reserveQuietly(4096);
  LockedArena::release();
  EXPECT_THROW(LockedArena::allocate(1), std::bad_alloc);
}

TEST_F(LockedArenaTest, EveryBlockStartsZeroFilled) {
  constexpr std::uint64_t N = 256 * 1024;
  for (int round = 0; round < 2; ++round) {
    reserveQuietly(4 * N);
    // Two halves of the block, adjacent, so first + N below covers both of them.
    float* first = LockedArena::allocate(N / 2);
    float* second = LockedArena::allocate(N / 2);
    EXPECT_TRUE(allZero(first, N / 2));
    EXPECT_TRUE(allZero(second, N / 2));
    // Dirties the whole block, so the second round shows that a new reserve() gives zeros again
    // rather than reusing old contents.
    std::fill(first, first + N, 1.0f);
  }
}

TEST_F(LockedArenaTest, ConcurrentAllocationsNeverOverlap) {
  constexpr int THREADS = 4;
  constexpr int RUNS_PER_THREAD = 2000;
  constexpr std::uint64_t RUN = 3;
  // Sized so that the 8000 runs of 3 floats fill the block exactly.
  reserveQuietly(4 * RUN * THREADS * RUNS_PER_THREAD);
  std::vector<std::vector<float*>> runs(THREADS);
  std::vector<std::thread> threads;
  threads.reserve(THREADS);
  for (int t = 0; t < THREADS; ++t) {
    threads.emplace_back([&runs, t] {
      for (int i = 0; i < RUNS_PER_THREAD; ++i) {
        runs[t].push_back(LockedArena::allocate(RUN));
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  std::vector<float*> all;
  for (const auto& perThread : runs) {
    all.insert(all.end(), perThread.begin(), perThread.end());
  }
  std::sort(all.begin(), all.end());
  for (std::size_t i = 1; i < all.size(); ++i) {
    // After sorting, each run must start exactly RUN floats after the one before it. A gap or
    // overlap would mean two threads took the same bump offset.
    ASSERT_EQ(all[i], all[i - 1] + RUN);
  }
  EXPECT_THROW(LockedArena::allocate(1), std::bad_alloc);
}

TEST_F(LockedArenaTest, PinOutcomeDecidesWhetherTheBlockIsKept) {
  constexpr std::uint64_t BYTES = 1024 * 1024;
  struct Case {
    const char* name;
    PlatformMemory::LockFunction lock;
    const char* line;
    bool kept;
  };
  // The "LOCKED " check further down tells a granted pin from a refused one, because a refusal
  // prints "FAILED LOCKING", which does not contain "LOCKED ".
  const std::vector<Case> cases = {
      {"pinned", &grantLock, "LOCKED 1048576 bytes\n", true},
      // The lock limit refuses the pin: the block is used unpinned.
      {"over the lock limit", &refuseLock<ENOMEM>, "FAILED LOCKING: Error 12\n", true},
      {"lock limit of zero", &refuseLock<EPERM>, "FAILED LOCKING: Error 1\n", true},
      {"pages could not be pinned", &refuseLock<EAGAIN>, "FAILED LOCKING: Error 11\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    useLockFunction(c.lock);
    testing::internal::CaptureStdout();
    bool threw = false;
    try {
      LockedArena::reserve(BYTES);
    } catch (const std::bad_alloc&) {
      threw = true;
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.line), std::string::npos) << out;
    EXPECT_EQ(out.find("LOCKED ") != std::string::npos, c.lock == &grantLock) << out;
    EXPECT_EQ(threw, !c.kept);
    if (c.kept) {
      // A kept block can be allocated in full (BYTES / 4 floats) and reads as zero.
      float* floats = LockedArena::allocate(BYTES / 4);
      EXPECT_TRUE(allZero(floats, BYTES / 4));
    } else {
      EXPECT_THROW(LockedArena::allocate(1), std::bad_alloc);
    }
  }
}

TEST_F(LockedArenaTest, CommitBeyondAvailableMemoryIsRefused) {
  for (std::uint64_t bytes :
       {std::uint64_t{1} << 60, std::numeric_limits<std::uint64_t>::max() - 4095}) {
    SCOPED_TRACE(bytes);
    // A live block is reserved first, to show that the failed reserve() does not leave the old
    // block behind.
    reserveQuietly(4096);
    testing::internal::CaptureStderr();
    EXPECT_THROW(LockedArena::reserve(bytes), std::bad_alloc);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "VirtualAlloc failed for " + std::to_string(bytes) + " bytes, GetLastError()=12\n");
    // The previous block went first, so the arena is left empty.
    EXPECT_THROW(LockedArena::allocate(1), std::bad_alloc);
  }
}

}  // namespace
}  // namespace Keldor
