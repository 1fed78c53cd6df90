#include "keldor/training/training_priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace Keldor {

namespace {

// The niceness the thread had before it entered the arena, to go back to when
// it leaves for other work (a tree build, a query's caller).
thread_local int niceBeforeTraining = 0;

id_t currentThread() {
  return static_cast<id_t>(syscall(SYS_gettid));
}

// A thread's niceness; Linux gives each thread its own.
int niceness(id_t thread) {
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, thread);
  return errno == 0 ? nice : 0;
}

}  // namespace

TrainingPriority::TrainingPriority(tbb::task_arena& arena)
    : tbb::task_scheduler_observer(arena), lowered_(niceness(currentThread()) + NICENESS) {
  observe(true);
}

TrainingPriority::~TrainingPriority() {
  observe(false);
}

void TrainingPriority::on_scheduler_entry(bool /*isWorker*/) {
  niceBeforeTraining = niceness(currentThread());
  // A thread already as low, or a system that refuses, trains as it is.
  if (niceBeforeTraining < lowered_) {
    setpriority(PRIO_PROCESS, currentThread(), lowered_);
  }
}

void TrainingPriority::on_scheduler_exit(bool /*isWorker*/) {
  // Raising it again needs the right to raise priorities, which a desktop user
  // may not have: the thread then keeps the lower one, which costs its other
  // work (a tree build) nothing on an otherwise quiet machine, and is not
  // lowered further when it trains again.
  setpriority(PRIO_PROCESS, currentThread(), niceBeforeTraining);
}

}  // namespace Keldor
