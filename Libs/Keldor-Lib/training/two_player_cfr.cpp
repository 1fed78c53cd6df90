/*
 * Runs CFR training for two players over a post-flop tree, with per-iteration discount parameters.
 * train() builds the root reaches, range hands and root path once and lays the regret blocks out
 * in walk order. It then loops until a stop request, the iteration limit or the target. Each
 * iteration runs an out-of-position traversal, an in-position traversal and an exploitability
 * check inside the arena. cfr() dispatches on the node kind: chance nodes go through
 * walkChanceNode and decisions through decisionStep, which recurses into every child and then
 * updates regrets and strategy sums where the traverser acts.
 */
#include "keldor/training/two_player_cfr.h"

#include <chrono>
#include <cmath>
#include <iostream>
#include <new>
#include <stdexcept>

#include "keldor/memory/memory_report.h"
#include "keldor/training/discount_schedule.h"
#include "keldor/training/exploitability_check.h"
#include "keldor/training/node_display_values.h"
#include "keldor/training/terminal_evaluation.h"

namespace Keldor {
namespace {

// Each player's reach at the root: the range weight of every hand, indexed by
// the player's range index.
AlignedDynamicFixedArray<float> rootReach(const std::vector<RangeEntry>& range,
                                          const HandIndexMap& indexMap) {
  AlignedDynamicFixedArray<float> reach(handCount(indexMap));
  // Range entries whose combination the map does not hold are skipped.
  for (const RangeEntry& entry : range) {
    const std::int16_t position = indexMap[combinationIndex(entry.card1, entry.card2)];
    if (position != NOT_IN_RANGE) {
      reach.at(static_cast<std::uint64_t>(position)) = entry.weight;
    }
  }
  return reach;
}

// Takes every decision's regret block from the arena in the order one task
// walks the tree: depth first, the last child first, as runAndJoin runs them.
// The blocks a task reads one after another then lie side by side, where a
// first visit by many tasks at once would interleave them across the arena.
void allocateInWalkOrder(GameNode& node) {
  // Null children are skipped, and terminals get no regret block.
  const auto allocateChildren = [](const auto& children) {
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
      if (*child != nullptr) {
        allocateInWalkOrder(**child);
      }
    }
  };
  visitNode(
      node, [] {}, [&](ChanceNode& chance) { allocateChildren(chance.getChildren()); },
      [&](PostFlopPlayerActionNode& decision) {
        decision.allocateRegretBuffer();
        allocateChildren(decision.getChildren());
      });
}

double nanosecondsSince(std::chrono::steady_clock::time_point start) {
  return static_cast<double>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
          .count());
}

// Stop rules checked before every iteration.
bool trainingDone(std::uint64_t iteration, std::uint64_t maxIterations, float targetExploitability,
                  double exploitability, const std::atomic<bool>& stopRequested) {
  // A stop request is checked before every other rule.
  if (stopRequested.load()) {
    return true;
  }
  // A maxIterations of 0 means no iteration limit.
  if (maxIterations != 0 && iteration >= maxIterations) {
    return true;
  }
  // A target of 0 means no target; otherwise training stops once the exploitability is less than
  // 0.01 above the target. Example: target 0.5 and exploitability 0.505 give 0.495 < 0.5, so it
  // stops. With neither a limit nor a target, only a stop request ends training.
  if (targetExploitability != 0.0F) {
    return exploitability - 0.01 < static_cast<double>(targetExploitability);
  }
  return false;
}

// A measurement that is not a finite number (ranges that never meet make the
// best response divide by no reach at all) says nothing of the strategies:
// training that meets one, its own or one an earlier run left, fails rather
// than finish on it.
void requireFiniteExploitability(double exploitability) {
  if (!std::isfinite(exploitability)) {
    throw std::runtime_error("TwoPlayerCFR()::train() - The exploitability is not a number.");
  }
}

}  // namespace

void TwoPlayerCFR::allocateRegretBlocks(GameNode& root) {
  allocateInWalkOrder(root);
}

void TwoPlayerCFR::train(tbb::task_arena& executor, GameNode& root, std::uint64_t maxIterations,
                         float targetExploitability, const PostFlopStartingGameState& state,
                         const HandIndexMap& oopIndexMap, const HandIndexMap& ipIndexMap,
                         const HandStrengthTables& strengthTables, const Isomorphism& isomorphism,
                         double reachNormaliser, std::atomic<double>& exploitability,
                         std::atomic<bool>& exited, const std::atomic<bool>& stopRequested,
                         std::atomic<std::uint64_t>& iterations, bool useSimd,
                         const TrainingProgressCallback& progressCallback) {
  try {
    // Each run starts a fresh memory report, printed when the loop ends.
    MemoryReport::reset();
    const AlignedDynamicFixedArray<float> oopReach = rootReach(state.oopRange(), oopIndexMap);
    const AlignedDynamicFixedArray<float> ipReach = rootReach(state.ipRange(), ipIndexMap);
    const RangeHands rangeHands = buildRangeHands(oopIndexMap, ipIndexMap);
    const TraversalPath rootPath = TraversalPath::atRoot(state);
    const BestResponseSpot spot{root,    state,          oopIndexMap, ipIndexMap,      oopReach,
                                ipReach, strengthTables, isomorphism, reachNormaliser, useSimd};
    allocateInWalkOrder(root);
    std::atomic<bool> errorFlag{false};
    ConvergenceTracker convergence;
    // exited stays false for the whole loop and is set true on every way out, normal or thrown.
    exited.store(false);

    while (true) {
      // Checked before the stop rules, so a non-finite value left by an earlier run fails even
      // when the limit is already met.
      requireFiniteExploitability(exploitability.load());
      if (trainingDone(iterations.load(), maxIterations, targetExploitability,
                       exploitability.load(), stopRequested)) {
        break;
      }
      const auto start = std::chrono::steady_clock::now();
      if (progressCallback) {
        // Before each iteration the callback gets the exploitability from the last check, with
        // false marking the report as not final.
        progressCallback(exploitability.load(), convergence.remainingSeconds, false);
      }
      // The iteration number passed is the count before this iteration, so the first one is 0.
      runIteration(executor, spot, rangeHands, rootPath, errorFlag, iterations.load(),
                   exploitability, targetExploitability, convergence);
      if (errorFlag.load()) {
        throw std::runtime_error(
            "TwoPlayerCFR()::train() - An exception was thrown whilst solving.");
      }
      // The count grows only after an iteration finishes without an error.
      iterations.fetch_add(1);
      convergence.elapsedNanoseconds += nanosecondsSince(start);
    }

    exited.store(true);
    if (progressCallback) {
      const double finalExploitability = exploitability.load();
      // A target of 0 counts as reached only when the exploitability is 0 or less; a reached
      // target reports 0 remaining seconds.
      const bool targetReached = static_cast<double>(targetExploitability) >= finalExploitability;
      progressCallback(finalExploitability, targetReached ? 0.0 : convergence.remainingSeconds,
                       true);
    }
    std::cout << "Iterations Run: " << iterations.load() << "\n";
    MemoryReport::print();
  } catch (const std::bad_alloc&) {
    exited.store(true);
    throw std::bad_alloc();
  } catch (...) {
    exited.store(true);
    throw std::runtime_error("Solver has thrown an error.");
  }
}

void TwoPlayerCFR::runIteration(tbb::task_arena& executor, const BestResponseSpot& spot,
                                const RangeHands& rangeHands, const TraversalPath& rootPath,
                                std::atomic<bool>& errorFlag, std::uint64_t iteration,
                                std::atomic<double>& exploitability, float targetExploitability,
                                ConvergenceTracker& convergence) {
  // One value per hand of each player, filled by that player's traversal.
  AlignedDynamicFixedArray<float> oopValues(spot.oopReach.count());
  AlignedDynamicFixedArray<float> ipValues(spot.ipReach.count());
  const DiscountParams discount = discountParamsFor(iteration);
  // The context carries the traverser's own hand count and index map first, then the opponent's
  // map, the shared tables, the isomorphism and the SIMD choice.
  const auto traversal = [&](std::uint64_t traverser) {
    const bool oop = traverser == 0;
    return Traversal{
        TraversalContext{errorFlag, traverser, oop ? oopValues.count() : ipValues.count(),
                         oop ? spot.oopIndexMap : spot.ipIndexMap,
                         oop ? spot.ipIndexMap : spot.oopIndexMap, spot.strengthTables,
                         spot.isomorphism, spot.useSimd},
        discount, iteration, rangeHands};
  };

  executor.execute([&] {
    // The three steps run strictly one after the other: the in-position
    // traversal sees the out-of-position strategies this iteration produced,
    // and the check measures the strategies both traversals left.
    if (!errorFlag.load()) {
      tbb::task_group subflow;
      // Out of position traverses against the in-position reach, and in position against the
      // out-of-position reach.
      cfr(subflow, traversal(0), oopValues, spot.root, rootPath, spot.ipReach);
    }
    if (!errorFlag.load()) {
      tbb::task_group subflow;
      cfr(subflow, traversal(1), ipValues, spot.root, rootPath, spot.oopReach);
    }
    tbb::task_group subflow;
    exploitabilityCheckTask(subflow, errorFlag, iteration, spot, exploitability,
                            targetExploitability, convergence);
  });
}

void TwoPlayerCFR::cfr(tbb::task_group& subflow, const Traversal& traversal,
                       AlignedDynamicFixedArray<float>& values, GameNode& node,
                       const TraversalPath& path,
                       const AlignedDynamicFixedArray<float>& opponentReach) {
  const TraversalContext& context = traversal.context;
  guardedStep(context.errorFlag, [&] {
    // Terminals, chance nodes and decisions each go to their own step; chanceStep is handed
    // calculateChanceNode as the work to run for the chance node.
    visitNode(
        node, [&] { terminalStep(context, values, path, opponentReach); },
        [&](ChanceNode& chance) {
          chanceStep(context, values, path, opponentReach, [&] {
            calculateChanceNode(subflow, traversal, values, chance, path, opponentReach);
          });
        },
        [&](PostFlopPlayerActionNode& decision) {
          decisionStep(subflow, traversal, values, decision, path, opponentReach);
        });
  });
}

void TwoPlayerCFR::calculateChanceNode(tbb::task_group& subflow, const Traversal& traversal,
                                       AlignedDynamicFixedArray<float>& values, ChanceNode& node,
                                       const TraversalPath& path,
                                       const AlignedDynamicFixedArray<float>& opponentReach) {
  guardedStep(traversal.context.errorFlag, [&] {
    // Every dealt child recurses into cfr with the same traversal, on the child subflow, values
    // and reach that walkChanceNode hands it.
    walkChanceNode(
        subflow, traversal.context, values, node, path, opponentReach,
        [&traversal](tbb::task_group& childSubflow, AlignedDynamicFixedArray<float>& childValues,
                     GameNode& child, const TraversalPath& childPath,
                     const AlignedDynamicFixedArray<float>& childReach) {
          cfr(childSubflow, traversal, childValues, child, childPath, childReach);
        });
  });
}

void TwoPlayerCFR::decisionStep(tbb::task_group& subflow, const Traversal& traversal,
                                AlignedDynamicFixedArray<float>& values,
                                PostFlopPlayerActionNode& node, const TraversalPath& path,
                                const AlignedDynamicFixedArray<float>& opponentReach) {
  const TraversalContext& context = traversal.context;
  const std::uint64_t actionCount = node.getActionCount();
  const std::uint64_t handCount = context.handCount;
  const bool traverserActs = node.getPlayer() == context.traverser;

  node.allocateRegretBuffer();
  // The children's objects arrive while this node's regrets are matched, and
  // their regrets while the walk is busy with the first children.
  prefetchChildNodes(node);
  ScratchFrame frame;
  // The current strategy, one row of handCount entries per action, in scratch memory taken from
  // `frame`.
  AlignedDynamicFixedArray<float> strategy = frame.uninitialisedFloats(node.getStrategySize());
  node.currentStrategy(strategy, context.useSimd);
  prefetchChildRegrets(node);
  // One value array of handCount entries per action, filled by the children's walks.
  const std::span<AlignedDynamicFixedArray<float>> childValues =
      frame.floatArrays(actionCount, handCount);

  walkActions(
      subflow, context, node, path, opponentReach, strategy, childValues,
      [&traversal](tbb::task_group& childSubflow, AlignedDynamicFixedArray<float>& childValue,
                   GameNode& child, const TraversalPath& childPath,
                   const AlignedDynamicFixedArray<float>& childReach) {
        cfr(childSubflow, traversal, childValue, child, childPath, childReach);
      });

  // Where the opponent acts, the traverser's value is the plain sum of the children's values over
  // actions, with no strategy weights.
  if (!traverserActs) {
    if (context.useSimd) {
      VectorKernels::childValueSum(values.data(), childValues.data(), actionCount, handCount);
    } else {
      ScalarKernels::childValueSum(values.data(), childValues.data(), actionCount, handCount);
    }
    return;
  }

  // The sums are cold; they arrive while the regrets are brought up to date.
  node.prefetchStrategySums();
  AlignedDynamicFixedArray<float> instant = frame.uninitialisedFloats(node.getStrategySize());
  // The order matters: instantRegrets reads `values`, so `values` must already hold the
  // strategy-weighted sum of the child values.
  if (context.useSimd) {
    VectorKernels::weightedChildValueSum(values.data(), strategy.data(), childValues.data(),
                                         actionCount, handCount);
    VectorKernels::instantRegrets(instant.data(), childValues.data(), values.data(), actionCount,
                                  handCount);
  } else {
    ScalarKernels::weightedChildValueSum(values.data(), strategy.data(), childValues.data(),
                                         actionCount, handCount);
    ScalarKernels::instantRegrets(instant.data(), childValues.data(), values.data(), actionCount,
                                  handCount);
  }
  // Regrets and strategy sums take this iteration's discount, and the sums take the same strategy
  // the children were walked with.
  node.updateRegrets(instant, traversal.discount, context.useSimd);
  node.updateStrategySums(strategy, traversal.discount, context.useSimd);

  // Display values are refreshed every tenth iteration only: they need a
  // per-hand normalisation the training itself does not. River decisions
  // keep none: a node query computes theirs from their small subtree.
  if (traversal.iteration % 10 == 0 && !riverDealt(path.board)) {
    // Iteration 0 refreshes the display values too, then 10, 20 and so on.
    AlignedDynamicFixedArray<float> evs = frame.uninitialisedFloats(handCount);
    const RangeHands& hands = traversal.rangeHands;
    // The EVs use the node's just-computed values, both players' range hands, the opponent reach
    // and the betting so far.
    computeNodeEvs(evs, node, values, path.board, hands.of(context.traverser),
                   hands.of(1 - context.traverser), opponentReach, path.betting);
    node.setEvs(evs);
  }
}

}  // namespace Keldor
