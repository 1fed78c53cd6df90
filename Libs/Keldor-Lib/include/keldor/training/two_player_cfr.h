#pragma once
// Discounted counterfactual-regret minimisation with alternating updates.
//
// Each iteration walks the whole tree twice, once per player (out of position
// first), every step working on all hands of one player at once: the values
// it returns hold one float per hand of the traverser, the reach it receives
// one float per hand of the opponent. At the traverser's decisions the
// instant regrets (child value minus node value) are added to discounted
// accumulated regrets and the current strategy to discounted strategy sums;
// the average strategy, not the current one, converges to an equilibrium.
// Every tenth iteration the exploitability of the average strategies is
// measured and the remaining time estimated (exploitability_check.h).
//
// The two traversals and the check run one after the other on the executor;
// inside a traversal every decision spawns one task per action and every
// chance node one per dealt card, and sums over actions and cards are taken
// after the join in a fixed order, so results do not depend on scheduling.

#include <atomic>
#include <cstdint>
#include <functional>

#include <tbb/task_arena.h>
#include <tbb/task_group.h>

#include "keldor/best_response/two_player_best_response.h"
#include "keldor/isomorphism/isomorphism.h"
#include "keldor/memory/aligned_dynamic_fixed_array.h"
#include "keldor/training/exploitability_check.h"
#include "keldor/training/hand_strength_tables.h"
#include "keldor/training/range_hands.h"
#include "keldor/training/traversal_steps.h"
#include "keldor/tree/chance_node.h"
#include "keldor/tree/discount_params.h"
#include "keldor/tree/game_node.h"
#include "keldor/tree/post_flop_player_action_node.h"
#include "keldor/tree/post_flop_starting_game_state.h"

namespace Keldor {

// Called with (exploitability in percent of the starting pot, estimated
// remaining seconds, finished).
using TrainingProgressCallback = std::function<void(double, double, bool)>;

class TwoPlayerCFR {
 public:
  // Trains on `executor` until `stopRequested` is set, `iterations` reaches
  // `maxIterations` (0 = no limit) or `exploitability` comes within 0.01 of
  // `targetExploitability` (0 = no target), continuing the count (and with it
  // the discounts) from the value `iterations` holds on entry. Reports
  // progress before every iteration and once at the end (finished). `exited`
  // is false while it runs and true on every way out.
  //
  // The traversals spread over `executor`, whose calling thread takes part.
  //
  // Failures: std::bad_alloc when memory runs out outside the traversals,
  // std::runtime_error "Solver has thrown an error." for anything else (an
  // empty range, a malformed tree, any failure inside a traversal, running
  // out of memory there included, an exploitability that is not a finite
  // number, measured or found on entry); neither calls the callback after
  // the failure, nor reports a finish.
  static void train(tbb::task_arena& executor, GameNode& root, std::uint64_t maxIterations,
                    float targetExploitability, const PostFlopStartingGameState& state,
                    const HandIndexMap& oopIndexMap, const HandIndexMap& ipIndexMap,
                    const HandStrengthTables& strengthTables, const Isomorphism& isomorphism,
                    double reachNormaliser, std::atomic<double>& exploitability,
                    std::atomic<bool>& exited, const std::atomic<bool>& stopRequested,
                    std::atomic<std::uint64_t>& iterations, bool useSimd,
                    const TrainingProgressCallback& progressCallback);

  // Gives every decision below `root` that has none its regret block from
  // the locked arena, in the order training walks the tree. `train` does this
  // itself; a caller that must change the tree while nobody reads it calls
  // it first, and `train` then finds every block in place.
  static void allocateRegretBlocks(GameNode& root);

 private:
  // What stays fixed during one traversal.
  struct Traversal {
    TraversalContext context;
    DiscountParams discount;
    std::uint64_t iteration;       // iterations completed before this one
    const RangeHands& rangeHands;  // for the display values
  };

  // One iteration: both traversals, then the exploitability check.
  static void runIteration(tbb::task_arena& executor, const BestResponseSpot& spot,
                           const RangeHands& rangeHands, const TraversalPath& rootPath,
                           std::atomic<bool>& errorFlag, std::uint64_t iteration,
                           std::atomic<double>& exploitability, float targetExploitability,
                           ConvergenceTracker& convergence);

  // Writes the traverser's value of `node` per traverser hand into `values`
  // (zero-filled on entry) and, at the traverser's decisions, updates the
  // node's regrets and strategy sums. Failures set the error flag.
  static void cfr(tbb::task_group& subflow, const Traversal& traversal,
                  AlignedDynamicFixedArray<float>& values, GameNode& node,
                  const TraversalPath& path, const AlignedDynamicFixedArray<float>& opponentReach);
  static void calculateChanceNode(tbb::task_group& subflow, const Traversal& traversal,
                                  AlignedDynamicFixedArray<float>& values, ChanceNode& node,
                                  const TraversalPath& path,
                                  const AlignedDynamicFixedArray<float>& opponentReach);
  static void decisionStep(tbb::task_group& subflow, const Traversal& traversal,
                           AlignedDynamicFixedArray<float>& values, PostFlopPlayerActionNode& node,
                           const TraversalPath& path,
                           const AlignedDynamicFixedArray<float>& opponentReach);
};

}  // namespace Keldor
