// Training on a detached thread of the engine's own, and the solver flags
// that any thread may read or set while it runs.

#include <memory>
#include <new>
#include <stdexcept>
#include <thread>

#include "failure_line.h"
#include "keldor/solver/post_flop_gto_solver.h"
#include "keldor_engine.h"
#include "trainable_target.h"

using namespace Keldor;

namespace {

// What the exploitability query answers when it has no solver or the read fails.
constexpr double NEUTRAL_EXPLOITABILITY = 100.0;

// Throws before anything of the solver changes, so a refused target reaches the catch with nothing
// begun and nothing to undo.
void requireReachableTarget(double targetExploitability) {
  if (!isTrainableTarget(targetExploitability)) {
    throw std::invalid_argument("The target is not a number from 0 to the largest float.");
  }
}

// Everything the training thread needs. The thread owns it alone through a unique_ptr, so it lives
// exactly as long as that thread's body.
struct SolveRequest {
  PostFlopGTOSolver* solver;
  ProgressCallback progress;
  double targetExploitability;
  SolveErrorCallback error;
};

// An absent progress callback leaves the training callback empty instead of wrapping a null
// pointer. Failures are reported on this thread: running out of memory passes true to the error
// callback, any other failure false.
void solveThreadBody(std::unique_ptr<SolveRequest> request) {
  TrainingProgressCallback progress;
  if (request->progress != nullptr) {
    progress = request->progress;
  }
  try {
    request->solver->solve(0, static_cast<float>(request->targetExploitability), false, true,
                           progress);
  } catch (const std::bad_alloc&) {
    writeFailureLine("Solve Post Flop Error: ");
    callBack(request->error, true);
  } catch (...) {
    writeFailureLine("Solve Post Flop Error: ");
    callBack(request->error, false);
  }
}

}  // namespace

void engine_solve_post_flop(PostFlopGTOSolver* solver, double targetExploitability,
                            ProgressCallback progress, SolveErrorCallback error) noexcept {
  if (solver == nullptr) {
    return;
  }
  // Refused while any solver trains or builds; only a solve that has begun
  // is undone when its thread cannot start.
  bool begun = false;
  try {
    requireReachableTarget(targetExploitability);
    auto request =
        std::make_unique<SolveRequest>(SolveRequest{solver, progress, targetExploitability, error});
    // Can throw while another solver trains or builds. `begun` is set only after it returns, so
    // abandonSolve runs only when this call succeeded and the thread then failed to start.
    solver->beginSolve();
    begun = true;
    // Detached, so the caller returns at once and learns the outcome only through the callbacks
    // and the solver's flags.
    std::thread(solveThreadBody, std::move(request)).detach();
  } catch (...) {
    if (begun) {
      solver->abandonSolve();
    }
    writeFailureLine("Solver Post Flop Error: ");
    callBack(error, false);
  }
}

// Answers true both without a solver and when stopping fails.
bool engine_stop_post_flop(PostFlopGTOSolver* solver) noexcept {
  if (solver == nullptr) {
    return true;
  }
  try {
    return solver->stop();
  } catch (...) {
    writeFailureLine("Stop Post Flop Solver Error :");
    return true;
  }
}

// Answers false without a solver but true when the read fails.
bool engine_get_solver_exit_flag(PostFlopGTOSolver* solver) noexcept {
  if (solver == nullptr) {
    return false;
  }
  try {
    return solver->getStopRequested();
  } catch (...) {
    writeFailureLine("Get Solver Exited Error: ");
    return true;
  }
}

bool engine_get_solver_exited(PostFlopGTOSolver* solver) noexcept {
  if (solver == nullptr) {
    return false;
  }
  try {
    return solver->getExited();
  } catch (...) {
    writeFailureLine("Get Solver Exited Error: ");
    return true;
  }
}

double engine_get_exploitability(PostFlopGTOSolver* solver) noexcept {
  if (solver == nullptr) {
    return NEUTRAL_EXPLOITABILITY;
  }
  try {
    return solver->getExploitability();
  } catch (...) {
    writeFailureLine("Get Exploitability Error: ");
    return NEUTRAL_EXPLOITABILITY;
  }
}
