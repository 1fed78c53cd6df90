#pragma once
// Training runs on every core for as long as it is let. The window, its web
// page and the host's command threads must still answer the user at once, so
// every thread that works in the training's task arena does so at a lower
// scheduling priority than the rest of the process. Alone on a machine it
// trains as fast as before: a lower priority takes nothing from a thread that
// nothing else wants to run beside.

#include <tbb/task_arena.h>
#include <tbb/task_scheduler_observer.h>

namespace Keldor {

class TrainingPriority final : public tbb::task_scheduler_observer {
 public:
  // How far below the process's priority the training threads run: enough for
  // an interactive thread to take a core from one of them the moment it wakes.
  static constexpr int NICENESS = 10;

  explicit TrainingPriority(tbb::task_arena& arena);
  TrainingPriority(const TrainingPriority&) = delete;
  TrainingPriority& operator=(const TrainingPriority&) = delete;
  TrainingPriority(TrainingPriority&&) = delete;
  TrainingPriority& operator=(TrainingPriority&&) = delete;
  ~TrainingPriority() override;

  void on_scheduler_entry(bool isWorker) override;
  void on_scheduler_exit(bool isWorker) override;

 private:
  // NICENESS below the thread that made the arena: the process's own priority
  // where the solver is made, whichever thread later trains or stops.
  int lowered_;
};

}  // namespace Keldor
