#include "process_cells.h"

namespace keldor {

SetOnceCell<AppHandle*> APP_HANDLE;
SetOnceCell<CrashMessages*> CRASH_MESSAGES;
SetOnceCell<BlockingPool*> BLOCKING_POOL;
SetOnceCell<Xoroshiro128Plus*> PRNG;
SetOnceCell<TwoPlusTwoAdapter*> HAND_EVALUATOR;
SetOnceCell<SolverStates> SOLVER_STATES;

}  // namespace keldor
