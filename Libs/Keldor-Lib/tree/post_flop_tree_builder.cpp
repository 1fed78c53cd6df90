/*
 * Builds the post-flop game tree, or only measures it, in parallel with TBB task groups. buildTree
 * packs the shared flags, hand counts and options into one BuildContext and calls build. build
 * stops early on cancel, error or an exceeded size limit, and otherwise expands a decision or a
 * chance node. Each expansion creates its children, or in estimate mode only counts them against
 * one throw-away node. It then runs a task for each non-terminal child, each with its own task
 * group, and waits for them. Statistics are summed on the way back up, and any exception sets the
 * error flag and yields empty statistics.
 */
#include "keldor/tree/post_flop_tree_builder.h"

#include <array>
#include <cstddef>
#include <memory_resource>

#include "keldor/tree/terminal_node.h"

namespace Keldor {

namespace {

// One child of a decision: its action and the acting player's street total.
struct Action {
  ActionType code;
  std::uint64_t amount;
};

// Size lists and the action list of one decision live on the builder's stack;
// only unusually long size lists spill to the heap.
constexpr std::size_t SCRATCH_BYTES = 1024;

}  // namespace

// fetch_add returns the old total, so the check sees the total including these bytes. For example,
// with maxBytes 100 and 90 already counted, 20 more make 110 and the call fails. The bytes stay
// counted even then, and exceeded stops further expansion.
bool TreeSizeLimit::count(std::uint64_t bytes) {
  if (countedBytes.fetch_add(bytes, std::memory_order_relaxed) + bytes > maxBytes) {
    exceeded.store(true, std::memory_order_relaxed);
    return false;
  }
  return true;
}

BuiltTreeStats PostFlopTreeBuilder::buildTree(tbb::task_group& subflow,
                                              std::atomic<bool>& errorFlag, GameNode& node,
                                              const ActiveGameState& state, std::uint16_t oopHands,
                                              std::uint16_t ipHands,
                                              const std::atomic<bool>& cancel, bool estimateOnly,
                                              bool useIsomorphism, const Isomorphism& isomorphism,
                                              TreeSizeLimit* limit) {
  // Tasks hold references to this context, which stays valid because every expansion waits for its
  // tasks before build returns.
  const BuildContext context{errorFlag,   cancel, {oopHands, ipHands}, estimateOnly, useIsomorphism,
                             isomorphism, limit};
  return build(context, subflow, node, state);
}

BuiltTreeStats PostFlopTreeBuilder::build(const BuildContext& context, tbb::task_group& subflow,
                                          GameNode& node, const ActiveGameState& state) {
  // Checked on entry to every node, so once a task sees a flag set, it skips the whole subtree
  // below.
  if (context.cancel.load(std::memory_order_relaxed) ||
      context.errorFlag.load(std::memory_order_relaxed) ||
      (context.limit != nullptr && context.limit->exceeded.load(std::memory_order_relaxed))) {
    return {};
  }
  // A wrong node kind, such as a chance node where a decision is due, throws from dynamic_cast.
  // Catching here keeps exceptions out of TBB tasks and turns them into the error flag.
  try {
    switch (state.nodeType()) {
      case ActiveGameState::OOP_TO_ACT:
      case ActiveGameState::IP_TO_ACT:
        return expandPlayerNode(context, subflow, node, state);
      case ActiveGameState::CHANCE:
        return expandChanceNode(context, subflow, node, state);
      // Terminal states have nothing to expand.
      default:
        return {};
    }
  } catch (...) {
    context.errorFlag.exchange(true);
    return {};
  }
}

BuiltTreeStats PostFlopTreeBuilder::expandPlayerNode(const BuildContext& context,
                                                     tbb::task_group& subflow, GameNode& node,
                                                     const ActiveGameState& state) {
  // The node type doubles as the player index into context.hands, so the two decision types must
  // be 0 and 1.
  const int player = state.nodeType();
  const std::uint64_t hands = context.hands[player];
  const std::uint64_t facingBet = state.getOpponentStreetBet(player);
  const std::uint64_t maximum = state.maximumTotal(player);
  // In estimate mode nothing is created, so the node is never cast.
  PostFlopPlayerActionNode* actionNode =
      context.estimateOnly ? nullptr : &dynamic_cast<PostFlopPlayerActionNode&>(node);

  // The size lists and the action list draw from this stack buffer first. The monotonic resource
  // falls back to the heap only when the buffer runs out, and it releases nothing until it goes
  // out of scope.
  std::array<std::byte, SCRATCH_BYTES> buffer;
  std::pmr::monotonic_buffer_resource scratch(buffer.data(), buffer.size());
  std::pmr::vector<Action> actions(&scratch);
  // Facing no bet, the only passive action is check. Facing a bet, it is fold or call, where a
  // call that takes the whole maximum is labelled all-in. For example, facing 100 with 100 left
  // gives fold and all-in 100.
  if (facingBet == 0) {
    actions.push_back({CHECK, 0});
  } else {
    actions.push_back({FOLD, 0});
    actions.push_back({facingBet >= maximum ? ALL_IN : CALL, facingBet});
  }
  for (const std::uint64_t amount : state.legalBetSizes(&scratch)) {
    // An amount at the maximum is all-in; otherwise it is a raise when facing a bet and a bet when
    // not.
    const ActionType code = amount >= maximum ? ALL_IN : facingBet > 0 ? RAISE : BET;
    actions.push_back({code, amount});
  }

  if (actionNode != nullptr) {
    // Sizes the child list before applyAction appends to it.
    actionNode->reserveChildren(actions.size());
  }
  BuiltTreeStats stats;
  for (const Action& action : actions) {
    // Each action creates its child on actionNode, or only counts it when actionNode is null, with
    // the opponent next to act.
    stats.add(ActiveGameState::applyAction(actionNode, state, player, action.code, action.amount,
                                           1 - player, context.estimateOnly));
  }
  // Each hand and action costs 8 bytes of regret buffer and 2 bytes of other buffers; 3 hands and
  // 3 actions give 72 and 18 bytes.
  stats.regretBufferBytes.store(8 * hands * actions.size(), std::memory_order_relaxed);
  stats.otherBufferBytes.store(2 * hands * actions.size(), std::memory_order_relaxed);
  // An estimate leaves its throw-away node alone: every task shares it, and
  // writing it would be a data race for a value nobody reads.
  if (actionNode != nullptr) {
    actionNode->setHandCount(context.hands[player]);
  }
  // A node that pushes the total past the limit keeps its own statistics but gets no children.
  if (context.limit != nullptr && !context.limit->count(stats.treeBytes())) {
    return stats;
  }

  // Every child exists before the first task starts, so tasks read the
  // finished child list without locking.
  BuiltTreeStats childStats;
  try {
    for (std::size_t k = 0; k < actions.size(); ++k) {
      const ActiveGameState childState =
          state.afterAction(player, actions[k].code, actions[k].amount);
      // In estimate mode the same throw-away node stands in for every child.
      GameNode& child = actionNode == nullptr ? node : *actionNode->getChildren()[k];
      spawnChild(context, subflow, childStats, child, childState);
    }
  } catch (...) {
    context.errorFlag.exchange(true);
  }
  // Tasks refer to childStats, context and the children, so this wait must finish before
  // returning, on the error path too.
  subflow.wait();
  stats.add(childStats);
  return stats;
}

BuiltTreeStats PostFlopTreeBuilder::expandChanceNode(const BuildContext& context,
                                                     tbb::task_group& subflow, GameNode& node,
                                                     const ActiveGameState& state) {
  ChanceNode* chanceNode = context.estimateOnly ? nullptr : &dynamic_cast<ChanceNode&>(node);
  // When the turn is already out, this node deals the river, and the isomorphism lookup needs to
  // know which street it deals.
  const bool dealsRiver = state.turnDealt();
  const CardValue turn = state.board()[3];

  // Dealt children are not counted as nodes; only children made by player
  // actions are.
  BuiltTreeStats childStats;
  try {
    // Cards are numbered from 1 to CARD_COUNT.
    for (CardValue card = 1; card <= ChanceNode::CARD_COUNT; ++card) {
      // Only the representative card of each isomorphic group gets a subtree; the other cards are
      // skipped entirely.
      if (context.useIsomorphism &&
          context.isomorphism.getIsomorphicCard(dealsRiver, card, turn) != card) {
        continue;
      }
      ActiveGameState childState = state;
      childState.dealCard(card);
      // A card already on the board would make a duplicate, so it is skipped.
      if (boardHasDuplicates(childState.board())) {
        continue;
      }
      GameNode& child = chanceNode == nullptr ? node : addDealtChild(*chanceNode, card, childState);
      spawnChild(context, subflow, childStats, child, childState);
    }
  } catch (...) {
    context.errorFlag.exchange(true);
  }
  subflow.wait();
  return childStats;
}

GameNode& PostFlopTreeBuilder::addDealtChild(ChanceNode& node, CardValue card,
                                             const ActiveGameState& child) {
  // The dealt child's kind follows from the state after the deal: a decision, a further deal
  // (which then deals the river) or a terminal.
  switch (child.nodeType()) {
    case ActiveGameState::OOP_TO_ACT:
    case ActiveGameState::IP_TO_ACT:
      // Out of position acts first on every street.
      return *node.addActionChild(card, 0);
    case ActiveGameState::CHANCE:
      return *node.addChanceChild(card, true);
    default:
      return *node.addTerminalChild(card);
  }
}

// A terminal child has nothing below it, so it gets no task.
void PostFlopTreeBuilder::spawnChild(const BuildContext& context, tbb::task_group& subflow,
                                     BuiltTreeStats& accumulator, GameNode& child,
                                     const ActiveGameState& childState) {
  if (childState.nodeType() == ActiveGameState::TERMINAL) {
    return;
  }
  // childState is captured by copy because the caller's local ends before the task runs. The rest
  // is captured by reference and outlives the task because the caller waits. Each task gets its
  // own task group, so its wait covers only its own children.
  subflow.run([&context, &accumulator, &child, childState] {
    tbb::task_group childSubflow;
    accumulator.add(build(context, childSubflow, child, childState));
  });
}

}  // namespace Keldor
