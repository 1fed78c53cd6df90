#pragma once
// The steps that every whole-range walk of the tree takes above its leaves,
// shared by the trainer and the best response.
//
// Both walks compute one value per hand of one player (the traverser, or the
// responder of a best response) and carry the other player's reach down the
// path. At a decision node each action becomes a task; the opponent's actions
// scale its reach by their probabilities. At a chance node each dealt card
// becomes a task with the reach scaled by the chance of that card; cards that
// the suit isomorphism maps onto a representative are not walked but copied
// from it with the hands renamed, and the values of all cards are summed. The
// walks differ only in which strategy they read and how a decision combines
// its children, which each supplies.
//
// A walk may compute several values per hand at once, for the same reach:
// its value arrays then hold one block of handCount entries per value, each
// for the traverser playing in its own way. A leaf pays the same whatever the
// traverser plays, so the leaf steps fill every block alike, and a chance node
// renames the hands of every block; only the walk's own decision steps tell
// the blocks apart.
//
// A failure inside a task never leaves it: it sets the walk's shared error
// flag and the task returns; the caller tests the flag once the walk is over.

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <typeinfo>
#include <utility>
#include <vector>

#include <tbb/task_group.h>

#include "keldor/cards/cards.h"
#include "keldor/isomorphism/isomorphism.h"
#include "keldor/kernels/vector_kernels.h"
#include "keldor/memory/aligned_dynamic_fixed_array.h"
#include "keldor/memory/vector_pool.h"
#include "keldor/training/hand_strength_tables.h"
#include "keldor/training/scratch_stack.h"
#include "keldor/training/terminal_evaluation.h"
#include "keldor/tree/action_type.h"
#include "keldor/tree/chance_node.h"
#include "keldor/tree/game_node.h"
#include "keldor/tree/post_flop_player_action_node.h"
#include "keldor/tree/post_flop_starting_game_state.h"
#include "keldor/tree/terminal_node.h"

namespace Keldor {

// What stays fixed during one walk.
struct TraversalContext {
  std::atomic<bool>& errorFlag;
  std::uint64_t traverser;  // 0 out of position, 1 in position
  std::uint64_t handCount;  // the traverser's
  const HandIndexMap& traverserIndexMap;
  const HandIndexMap& opponentIndexMap;
  const HandStrengthTables& strengthTables;
  const Isomorphism& isomorphism;
  bool useSimd;
};

// The board and the betting of the path from the root to a node.
struct TraversalPath {
  Board board;  // undealt cards are NUM_OF_CARDS
  TerminalContext betting;

  // The root: the spot's board, its starting pot and rake, no bets, no fold.
  static TraversalPath atRoot(const PostFlopStartingGameState& state);

  // Below action `action` of `node`: a fold marks its player as folded, a
  // non-zero amount becomes the acting player's bet on the street.
  TraversalPath afterAction(const PostFlopPlayerActionNode& node, std::uint64_t action,
                            std::uint64_t foldIndex, std::uint64_t traverser) const;

  // Below the deal of `card`: the street's bets move into the pot.
  TraversalPath afterDeal(CardValue card, bool dealsRiver) const;
};

// The index of the node's first fold action, or the action count when it has
// none.
std::uint64_t foldIndexOf(const PostFlopPlayerActionNode& node);

// For every card that is not its own representative and not on the board:
// its pool array becomes its representative's with the traverser's swap pairs
// exchanged in every block. A swap position beyond the hand count is out of
// range.
void copyIsomorphicCards(VectorPool& pool, const TraversalContext& context, bool dealsRiver,
                         const Board& board);

// Asks the memory system for the objects of `node`'s children, which a walk
// reads one after the other once the node's own work is done.
void prefetchChildNodes(const PostFlopPlayerActionNode& node);

// Asks for the regrets of `node`'s children that are decisions, which their
// visits start by reading; the child objects should be in cache by then
// (prefetchChildNodes some work earlier).
void prefetchChildRegrets(const PostFlopPlayerActionNode& node);

// Runs `body`, turning any exception into the shared error flag.
template <typename Body>
void guardedStep(std::atomic<bool>& errorFlag, Body&& body) noexcept {
  try {
    std::forward<Body>(body)();
  } catch (...) {
    errorFlag.exchange(true);
  }
}

// Hands `node` to the step of its kind: onTerminal(), onChance(chance node)
// or onDecision(decision node); a node of any other kind is a bad cast. Every
// node class is final, so one comparison of the dynamic type decides each kind
// exactly, where a dynamic_cast that fails walks the class hierarchy. The
// shared terminal is recognised by its address and decisions are tried before
// chance nodes: a comparison of types that differ compares their names.
template <typename OnTerminal, typename OnChance, typename OnDecision>
void visitNode(GameNode& node, OnTerminal onTerminal, OnChance onChance, OnDecision onDecision) {
  if (&node == &TerminalNode::shared()) {
    onTerminal();
    return;
  }
  const std::type_info& kind = typeid(node);
  if (kind == typeid(PostFlopPlayerActionNode)) {
    onDecision(static_cast<PostFlopPlayerActionNode&>(node));
  } else if (kind == typeid(ChanceNode)) {
    onChance(static_cast<ChanceNode&>(node));
  } else if (kind == typeid(TerminalNode)) {
    onTerminal();
  } else {
    throw std::bad_cast();
  }
}

// A leaf's payoff, evaluated into the first block of `values`, copied into
// every further block.
void repeatFirstBlock(AlignedDynamicFixedArray<float>& values, std::uint64_t handCount);

// A terminal's payoff per traverser hand, the same for training and best response.
void terminalStep(const TraversalContext& context, AlignedDynamicFixedArray<float>& values,
                  const TraversalPath& path, const AlignedDynamicFixedArray<float>& opponentReach);

// terminalStep() for both terminals of a traverser's decision whose fold and
// call both end the hand, in one pass less.
void foldAndShowdownStep(const TraversalContext& context,
                         AlignedDynamicFixedArray<float>& foldValues, const TraversalPath& foldPath,
                         AlignedDynamicFixedArray<float>& showdownValues,
                         const TraversalPath& showdownPath,
                         const AlignedDynamicFixedArray<float>& opponentReach);

// The action of the traverser's decision `node` whose shared terminal is a
// showdown beside a fold that is a shared terminal too, or the action count
// when there is no such pair.
std::uint64_t showdownBesideFold(const PostFlopPlayerActionNode& node, std::uint64_t foldIndex);

// Values of a chance node: after a fold the rest of the board is not dealt
// out (the tree still holds those deals, for node queries), as it would
// change nothing but rounding; otherwise walkChance(), which deals each card.
template <typename WalkChance>
void chanceStep(const TraversalContext& context, AlignedDynamicFixedArray<float>& values,
                const TraversalPath& path, const AlignedDynamicFixedArray<float>& opponentReach,
                WalkChance walkChance) {
  if (path.betting.traverserFolded || path.betting.opponentFolded) {
    evaluateFoldOnBoard(values, context.traverser, path.board, context.traverserIndexMap,
                        context.opponentIndexMap, opponentReach, path.betting);
    repeatFirstBlock(values, context.handCount);
    return;
  }
  walkChance();
}

// Runs task(0) .. task(count - 1) and joins them. Tasks for which
// isLeaf(i) holds cost less than handing them to another thread and run on
// the calling thread; the others become tasks of `subflow`, except the last,
// which the calling thread runs too rather than only wait.
template <typename Task, typename IsLeaf>
void runAndJoin(tbb::task_group& subflow, std::uint64_t count, const Task& task,
                const IsLeaf& isLeaf) {
  std::uint64_t kept = count;
  for (std::uint64_t i = 0; i < count; ++i) {
    if (isLeaf(i)) {
      continue;
    }
    if (kept != count) {
      subflow.run([&task, kept] { task(kept); });
    }
    kept = i;
  }
  for (std::uint64_t i = 0; i < count; ++i) {
    if (isLeaf(i)) {
      task(i);
    }
  }
  if (kept != count) {
    task(kept);
  }
  subflow.wait();
}

// Walks every action of decision `node` as a task and joins them: action a
// writes its values into childValues[a], through the walk's own recursion
// recurse(subflow, values, child, path, opponentReach). When the opponent acts, its reach
// below action a is scaled by strategy[a * count + h] (count = the opponent's
// hand count); when the traverser acts the reach passes unchanged.
template <typename Recurse>
void walkActions(tbb::task_group& subflow, const TraversalContext& context,
                 const PostFlopPlayerActionNode& node, const TraversalPath& path,
                 const AlignedDynamicFixedArray<float>& opponentReach,
                 const AlignedDynamicFixedArray<float>& strategy,
                 std::span<AlignedDynamicFixedArray<float>> childValues, Recurse recurse) {
  const std::uint64_t foldIndex = foldIndexOf(node);
  const bool opponentActs = node.getPlayer() != context.traverser;
  // The strategy rows must be as long as the acting player's vectors.
  if (node.getHandCount() != (opponentActs ? opponentReach.count() : context.handCount)) {
    throw std::out_of_range("Index is out of range.");
  }
  // Only the shared terminal counts: another terminal node would merely run as
  // a task of its own.
  const GameNode* const terminal = &TerminalNode::shared();
  const auto isTerminal = [&node, terminal](std::uint64_t action) {
    return node.getChildren()[action].get() == terminal;
  };
  const std::uint64_t showdown =
      opponentActs ? node.getActionCount() : showdownBesideFold(node, foldIndex);
  runAndJoin(
      subflow, node.getActionCount(),
      [&](std::uint64_t action) {
        guardedStep(context.errorFlag, [&] {
          GameNode& child = *node.getChildren()[action];
          const TraversalPath childPath =
              path.afterAction(node, action, foldIndex, context.traverser);
          // The showdown's step writes the fold's values too.
          if (action == showdown) {
            foldAndShowdownStep(context, childValues[foldIndex],
                                path.afterAction(node, foldIndex, foldIndex, context.traverser),
                                childValues[action], childPath, opponentReach);
            return;
          }
          if (action == foldIndex && showdown != node.getActionCount()) {
            return;
          }
          // A terminal spawns nothing, so it is handed this node's group
          // instead of a group of its own.
          std::optional<tbb::task_group> ownSubflow;
          tbb::task_group& childSubflow = isTerminal(action) ? subflow : ownSubflow.emplace();
          if (!opponentActs) {
            recurse(childSubflow, childValues[action], child, childPath, opponentReach);
            return;
          }
          ScratchFrame frame;
          AlignedDynamicFixedArray<float> reach = frame.uninitialisedFloats(opponentReach.count());
          if (context.useSimd) {
            VectorKernels::reachTimesActionProbability(reach.data(), opponentReach.data(),
                                                       strategy.data(), reach.count(), action);
          } else {
            ScalarKernels::reachTimesActionProbability(reach.data(), opponentReach.data(),
                                                       strategy.data(), reach.count(), action);
          }
          recurse(childSubflow, childValues[action], child, childPath, reach);
        });
      },
      isTerminal);
}

// The chance of each card a node deals: the cards not on the board and not
// held by either player (1/45 on the turn, 1/44 on the river).
inline float dealWeight(bool dealsRiver) {
  return dealsRiver ? 1.0F / 44.0F : 1.0F / 45.0F;
}

// Values of chance `node`: walks each card it deals as a task, copies every
// isomorphic card's values from its representative with the traverser's hands
// renamed, and sums the 52 per-card arrays into `values` in card order. Each
// card's array is as long as `values`, blocks included.
template <typename Recurse>
void walkChanceNode(tbb::task_group& subflow, const TraversalContext& context,
                    AlignedDynamicFixedArray<float>& values, const ChanceNode& node,
                    const TraversalPath& path, const AlignedDynamicFixedArray<float>& opponentReach,
                    Recurse recurse) {
  const bool dealsRiver = node.getDealsRiver();
  const CardValue turn = path.board[3];
  ScratchFrame frame;
  VectorPool pool;
  for (std::size_t slot = 0; slot < VectorPool::SLOT_COUNT; ++slot) {
    pool[slot] = frame.floats(values.count());
  }

  const std::vector<CardValue>& cards = context.isomorphism.getDealCards(dealsRiver, turn);
  const auto noLeaves = [](std::uint64_t) { return false; };
  runAndJoin(
      subflow, cards.size(),
      [&](std::uint64_t index) {
        const CardValue card = cards[index];
        guardedStep(context.errorFlag, [&] {
          GameNode* child = node.getChildren().at(card - 1).get();
          if (child == nullptr) {
            throw std::runtime_error("A dealt card has no subtree.");
          }
          ScratchFrame childFrame;
          AlignedDynamicFixedArray<float> reach =
              childFrame.uninitialisedFloats(opponentReach.count());
          reachTimesChanceWeight(reach, opponentReach, dealWeight(dealsRiver), context.useSimd);
          tbb::task_group childSubflow;
          recurse(childSubflow, pool[card - 1], *child, path.afterDeal(card, dealsRiver), reach);
        });
      },
      noLeaves);

  if (context.isomorphism.isActive()) {
    copyIsomorphicCards(pool, context, dealsRiver, path.board);
  }
  chanceValueSum(values, pool, values.count(), context.useSimd);
}

}  // namespace Keldor
