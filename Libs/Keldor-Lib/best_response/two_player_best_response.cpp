/*
 * Computes per-hand values for one responder against the other player's trained average strategy,
 * and from two such walks the exploitability of a spot. calculateExploitability starts one walk
 * per player on the caller's task group, waits for both, then turns each player's values into a
 * reach-weighted figure. Each walk enters respond, which dispatches on the node's kind and
 * recurses through calculateChanceNode and decisionStep with the same ResponderPlay. Every level
 * therefore writes the same block layout: one block of handCount values, or two (best play first,
 * average play second) for bestAndAverage. All steps share one atomic error flag, and once it is
 * set calculateExploitability returns zeros.
 */
#include "keldor/best_response/two_player_best_response.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "keldor/training/scratch_stack.h"
#include "keldor/training/terminal_evaluation.h"

namespace Keldor {
namespace {

// Sum of reach x value over a player's hands (float products accumulated in
// double), per unit of total reach.
float reachWeightedValue(const AlignedDynamicFixedArray<float>& reach,
                         const AlignedDynamicFixedArray<float>& values, double reachNormaliser) {
  // Each product is formed in float and only the running sum is double. Only the first
  // reach.count() entries of values are read, so for a two-block array this is the first block.
  // Example: reach {1, 0.5}, values {4, -2} and normaliser 2 give (4 - 1) / 2 = 1.5.
  double sum = 0.0;
  for (std::uint64_t h = 0; h < reach.count(); ++h) {
    sum += static_cast<double>(reach[h] * values.at(h));
  }
  return static_cast<float>(sum / reachNormaliser);
}

// Each hand takes its best action. A child value replaces the best so far
// only when strictly greater, so a not-a-number value never wins; written as
// a selection, the loop compiles to vector maxima.
void playBest(float* values, std::span<const AlignedDynamicFixedArray<float>> childValues,
              std::uint64_t handCount) {
  // Starting from the lowest finite float rather than zero lets a hand whose actions all lose
  // still take the least negative one: children -3 and -1 give -1.
  std::fill_n(values, handCount, std::numeric_limits<float>::lowest());
  for (const AlignedDynamicFixedArray<float>& child : childValues) {
    const float* childValue = child.data();
    for (std::uint64_t h = 0; h < handCount; ++h) {
      values[h] = childValue[h] > values[h] ? childValue[h] : values[h];
    }
  }
}

// Each hand plays its average strategy; `values` arrive zero-filled.
void playAverage(float* values, const AlignedDynamicFixedArray<float>& strategy,
                 std::span<const AlignedDynamicFixedArray<float>> childValues,
                 std::uint64_t handCount, bool useSimd) {
  // useSimd only picks the vector or the scalar kernel; both get the same arguments, and the tests
  // check both modes against the same reference.
  if (useSimd) {
    VectorKernels::weightedChildValueSum(values, strategy.data(), childValues.data(),
                                         childValues.size(), handCount);
  } else {
    ScalarKernels::weightedChildValueSum(values, strategy.data(), childValues.data(),
                                         childValues.size(), handCount);
  }
}

}  // namespace

ExploitabilityResult TwoPlayerBestResponse::calculateExploitability(tbb::task_group& subflow,
                                                                    std::atomic<bool>& errorFlag,
                                                                    const BestResponseSpot& spot) {
  // Zeros stay the result on every failure path, because the early return below leaves this
  // untouched.
  ExploitabilityResult result{0.0, 0.0, 0.0};
  guardedStep(errorFlag, [&] {
    const TraversalPath rootPath = TraversalPath::atRoot(spot.state);
    const bool raked = spot.state.rake() != 0.0;
    // Without rake the best responses alone decide; with it, each responder's
    // values are the best response followed by the average play.
    const ResponderPlay play = raked ? ResponderPlay::bestAndAverage : ResponderPlay::best;
    // Two blocks when raked: entries [0, hands) hold best play and [hands, 2 × hands) average
    // play, so 6 hands give a 12-entry array.
    const std::uint64_t blocks = raked ? 2 : 1;
    const std::uint64_t oopHands = handCount(spot.oopIndexMap);
    const std::uint64_t ipHands = handCount(spot.ipIndexMap);
    AlignedDynamicFixedArray<float> oopValues(blocks * oopHands);
    AlignedDynamicFixedArray<float> ipValues(blocks * ipHands);
    // Each walk gets its own context with itself as traverser, its own index map first and the
    // opponent's second, and starts from the opponent's root reach.
    const auto walk = [&](std::uint64_t responder, AlignedDynamicFixedArray<float>& values) {
      const bool oop = responder == 0;
      // responder and oop are copied because walk returns before the task runs; everything else is
      // captured by reference and lives in this frame until subflow.wait() below.
      subflow.run([&, responder, oop] {
        guardedStep(errorFlag, [&] {
          const TraversalContext context{errorFlag,
                                         responder,
                                         oop ? oopHands : ipHands,
                                         oop ? spot.oopIndexMap : spot.ipIndexMap,
                                         oop ? spot.ipIndexMap : spot.oopIndexMap,
                                         spot.strengthTables,
                                         spot.isomorphism,
                                         spot.useSimd};
          // A separate task group for this walk's nested work, apart from the group the two walks
          // run on.
          tbb::task_group responseSubflow;
          respond(play, responseSubflow, context, values, spot.root, rootPath,
                  oop ? spot.ipReach : spot.oopReach);
        });
      });
    };
    walk(0, oopValues);
    walk(1, ipValues);
    // Both walks must finish before their values are read; a failure in either shows only through
    // the shared flag.
    subflow.wait();
    // The flag is shared, so an error in either walk discards both results.
    if (errorFlag.load()) {
      return;
    }

    // The reach covers the first block: the best response.
    const float oopBest = reachWeightedValue(spot.oopReach, oopValues, spot.reachNormaliser);
    const float ipBest = reachWeightedValue(spot.ipReach, ipValues, spot.reachNormaliser);
    double exploitability = 0.0;
    if (!raked) {
      // Without rake the two trained strategies' earnings cancel, so half the sum of the best
      // responses equals the gain form used below, and the tests check both forms agree. Example:
      // oopBest 3 and ipBest -1 give |2| × 0.5 = 1.
      exploitability = std::abs(static_cast<double>(ipBest + oopBest) * 0.5);
    } else {
      // Each player's gain from deviating, over what the trained strategies earn it.
      const float oopTrained = reachWeightedValue(
          spot.oopReach,
          AlignedDynamicFixedArray<float>::view(oopValues.data() + oopHands, oopHands),
          spot.reachNormaliser);
      const float ipTrained = reachWeightedValue(
          spot.ipReach, AlignedDynamicFixedArray<float>::view(ipValues.data() + ipHands, ipHands),
          spot.reachNormaliser);
      // Example: oopBest 3 against oopTrained 2.5 and ipBest -1 against ipTrained -2 give (0.5 +
      // 1) × 0.5 = 0.75.
      exploitability =
          std::abs(static_cast<double>((oopBest - oopTrained) + (ipBest - ipTrained)) * 0.5);
    }
    result = {exploitability, oopBest, ipBest};
  });
  // Re-reading the flag also covers a failure reported after result was written, by this call or
  // by another task sharing the flag; the caller then sees zeros.
  return errorFlag.load() ? ExploitabilityResult{0.0, 0.0, 0.0} : result;
}

// Plain best-response walk: a single block of values, with the responder taking its best action at
// each of its decisions.
void TwoPlayerBestResponse::findBestResponse(tbb::task_group& subflow,
                                             const TraversalContext& context,
                                             AlignedDynamicFixedArray<float>& values,
                                             GameNode& node, const TraversalPath& path,
                                             const AlignedDynamicFixedArray<float>& opponentReach) {
  respond(ResponderPlay::best, subflow, context, values, node, path, opponentReach);
}

// Dispatches on the node's kind to the terminal, chance or decision step, passing play down
// unchanged so that every level writes the same block layout.
void TwoPlayerBestResponse::respond(ResponderPlay play, tbb::task_group& subflow,
                                    const TraversalContext& context,
                                    AlignedDynamicFixedArray<float>& values, GameNode& node,
                                    const TraversalPath& path,
                                    const AlignedDynamicFixedArray<float>& opponentReach) {
  guardedStep(context.errorFlag, [&] {
    visitNode(
        node, [&] { terminalStep(context, values, path, opponentReach); },
        [&](ChanceNode& chance) {
          chanceStep(context, values, path, opponentReach, [&] {
            calculateChanceNode(play, subflow, context, values, chance, path, opponentReach);
          });
        },
        [&](PostFlopPlayerActionNode& decision) {
          decisionStep(play, subflow, context, values, decision, path, opponentReach);
        });
  });
}

void TwoPlayerBestResponse::calculateChanceNode(
    ResponderPlay play, tbb::task_group& subflow, const TraversalContext& context,
    AlignedDynamicFixedArray<float>& values, const ChanceNode& node, const TraversalPath& path,
    const AlignedDynamicFixedArray<float>& opponentReach) {
  guardedStep(context.errorFlag, [&] {
    // Each dealt child recurses through respond with the same play; context is captured by
    // reference and has to outlive the chance walk.
    walkChanceNode(subflow, context, values, node, path, opponentReach,
                   [&context, play](tbb::task_group& childSubflow,
                                    AlignedDynamicFixedArray<float>& childValues, GameNode& child,
                                    const TraversalPath& childPath,
                                    const AlignedDynamicFixedArray<float>& childReach) {
                     respond(play, childSubflow, context, childValues, child, childPath,
                             childReach);
                   });
  });
}

void TwoPlayerBestResponse::decisionStep(ResponderPlay play, tbb::task_group& subflow,
                                         const TraversalContext& context,
                                         AlignedDynamicFixedArray<float>& values,
                                         PostFlopPlayerActionNode& node, const TraversalPath& path,
                                         const AlignedDynamicFixedArray<float>& opponentReach) {
  const std::uint64_t actionCount = node.getActionCount();
  const std::uint64_t handCount = context.handCount;
  // Who acts decides how the child values combine: summed for the opponent, chosen or averaged for
  // the responder.
  const bool responderActs = node.getPlayer() == context.traverser;
  ScratchFrame frame;
  // A responder that plays its best action reads no strategy of its own. The
  // average strategy leaves the entries of untrained hands as they are: 0.
  const bool readsStrategy = !responderActs || play != ResponderPlay::best;
  AlignedDynamicFixedArray<float> strategy =
      readsStrategy ? frame.floats(node.getStrategySize())
                    : frame.uninitialisedFloats(node.getStrategySize());
  if (readsStrategy) {
    node.averageStrategy(strategy, context.useSimd);
  }
  // One scratch array per action, each as long as values, so under bestAndAverage every child
  // holds both blocks.
  const std::span<AlignedDynamicFixedArray<float>> childValues =
      frame.floatArrays(actionCount, values.count());

  // Children recurse with the same play, so child block k feeds this node's block k.
  walkActions(
      subflow, context, node, path, opponentReach, strategy, childValues,
      [&context, play](tbb::task_group& childSubflow, AlignedDynamicFixedArray<float>& childValue,
                       GameNode& child, const TraversalPath& childPath,
                       const AlignedDynamicFixedArray<float>& childReach) {
        respond(play, childSubflow, context, childValue, child, childPath, childReach);
      });

  if (!responderActs) {
    // The opponent's strategy is already in the reach below each action, for
    // every block alike.
    if (context.useSimd) {
      // values.count() rather than handCount, so both blocks are summed in one pass.
      VectorKernels::childValueSum(values.data(), childValues.data(), actionCount, values.count());
    } else {
      ScalarKernels::childValueSum(values.data(), childValues.data(), actionCount, values.count());
    }
    return;
  }
  // The responder's own decision: how the child values combine depends on play.
  switch (play) {
    case ResponderPlay::best:
      // Example: children {2, 5} and {4, 1} for two hands give {4, 5}.
      playBest(values.data(), childValues, handCount);
      return;
    case ResponderPlay::average:
      playAverage(values.data(), strategy, childValues, handCount, context.useSimd);
      return;
    case ResponderPlay::bestAndAverage:
      // The children's first blocks take the maximum; their second blocks, sliced from offset
      // handCount, are averaged into this node's second block, so the two plays never mix.
      playBest(values.data(), childValues, handCount);
      playAverage(values.data() + handCount, strategy,
                  frame.slices(childValues, handCount, handCount), handCount, context.useSimd);
      return;
  }
}

}  // namespace Keldor
