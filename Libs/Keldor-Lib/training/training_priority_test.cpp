#include "keldor/training/training_priority.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <tbb/task_group.h>
#include <unistd.h>

#include <mutex>
#include <set>

namespace Keldor {
namespace {

int ownNiceness() {
  return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
}

// The niceness every task of a burst ran at, on however many threads took one.
std::set<int> nicenessOfTasksIn(tbb::task_arena& arena) {
  std::mutex mutex;
  std::set<int> seen;
  arena.execute([&] {
    tbb::task_group group;
    for (int task = 0; task < 64; ++task) {
      group.run([&] {
        volatile double spin = 0;
        for (int i = 0; i < 200000; ++i) {
          spin = spin + i;
        }
        const std::lock_guard lock(mutex);
        seen.insert(ownNiceness());
      });
    }
    group.wait();
  });
  return seen;
}

TEST(TrainingPriority, EveryThreadWorksInTheArenaBelowTheProcessAndTheCallerLeavesAsItCame) {
  const int before = ownNiceness();
  tbb::task_arena arena(4);
  const TrainingPriority lowered(arena);
  EXPECT_EQ(nicenessOfTasksIn(arena), std::set<int>{before + TrainingPriority::NICENESS});
  // Workers that leave and come back, and threads made by lowered ones, go no lower.
  EXPECT_EQ(nicenessOfTasksIn(arena), std::set<int>{before + TrainingPriority::NICENESS});
  // Raising a priority again needs a right a user may lack; lowering never does.
  if (geteuid() == 0) {
    EXPECT_EQ(ownNiceness(), before);
  }
}

}  // namespace
}  // namespace Keldor
