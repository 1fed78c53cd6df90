// Tree builds and size estimates, on the caller's thread. Each listens for
// cancels from its first step, so a cancel sent while it reads its record
// reaches it too.

#include <atomic>
#include <new>
#include <stdexcept>

#include "failure_line.h"
#include "keldor/solver/post_flop_gto_solver.h"
#include "keldor_engine.h"
#include "starting_parameters.h"

using namespace Keldor;

namespace {

// Tested before anything of the solver changes, so a refused spot leaves the
// last tree usable; the refusal is reported as any other failure.
void requireSpotRules(const EngineStartingParameters* params) {
  if (engine_check_starting_parameters(params).rule != ENGINE_SPOT_VALID) {
    throw std::invalid_argument("The spot breaks a rule of a valid spot.");
  }
}

}  // namespace

uint64_t engine_build_post_flop_tree(PostFlopGTOSolver* solver,
                                     const EngineStartingParameters* params,
                                     bool computeIsomorphism,
                                     TreeBuildErrorCallback error) noexcept {
  if (solver == nullptr) {
    return 0;
  }
  // Only running out of memory inside the build itself counts as memory
  // exhaustion; a failure while copying the record is an ordinary failure.
  bool building = false;
  try {
    CancellableCalls::Call call(solver->cancellableCalls());
    requireSpotRules(params);
    const PostFlopStartingGameState state = startingGameStateFromParameters(*params);
    building = true;
    return solver->buildTree(state, computeIsomorphism, call);
  } catch (const std::bad_alloc&) {
    callBack(error, building);
  } catch (...) {
    callBack(error, false);
  }
  writeFailureLine("Tree Building Error: ");
  return 0;
}

uint64_t engine_estimate_post_flop_tree_size(PostFlopGTOSolver* solver,
                                             const EngineStartingParameters* params,
                                             bool computeIsomorphism,
                                             TreeSizeEstimationErrorCallback error) noexcept {
  if (solver == nullptr) {
    return 0;
  }
  try {
    CancellableCalls::Call call(solver->cancellableCalls());
    requireSpotRules(params);
    return solver->estimateTreeSize(startingGameStateFromParameters(*params), computeIsomorphism,
                                    call);
  } catch (...) {
    writeFailureLine("Tree Size Estimation Error: ");
    callBack(error);
    return 0;
  }
}

void engine_cancel_tree_size_estimation(PostFlopGTOSolver* solver) noexcept {
  if (solver == nullptr) {
    return;
  }
  try {
    solver->cancelTreeSizeEstimation();
  } catch (...) {
    writeFailureLine("Cancel Tree Size Estimation Error: ");
  }
}
