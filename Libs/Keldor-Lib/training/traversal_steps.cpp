/*
 * Holds the small steps of the CFR traversal. TraversalPath carries the board and betting down the
 * tree, and afterAction and afterDeal change it at decisions and chance nodes. The other functions
 * find a node's fold child and a showdown child beside it, prefetch children, and fill isomorphic
 * cards' values from their representatives' values. They also evaluate terminals for the first
 * block of handCount values and copy that block into every later block.
 */
#include "keldor/training/traversal_steps.h"

#include <algorithm>

namespace Keldor {

TraversalPath TraversalPath::atRoot(const PostFlopStartingGameState& state) {
  TraversalPath path{};
  path.board = paddedBoard(state.board());
  path.betting.rake = static_cast<float>(state.rake());
  path.betting.rakeCap = static_cast<float>(state.rakeCap());
  path.betting.pot = state.startingPot();
  return path;
}

TraversalPath TraversalPath::afterAction(const PostFlopPlayerActionNode& node, std::uint64_t action,
                                         std::uint64_t foldIndex, std::uint64_t traverser) const {
  // Fold flags only ever turn from false to true, so a fold earlier on the path stays recorded.
  // When the node has no fold, foldIndex equals the action count, so no action counts as one.
  TraversalPath child = *this;
  const bool folds = action == foldIndex;
  if (node.getPlayer() == traverser) {
    child.betting.traverserFolded = betting.traverserFolded || folds;
  } else {
    child.betting.opponentFolded = betting.opponentFolded || folds;
  }
  const std::uint32_t amount = node.getAmounts()[action];
  // A nonzero amount replaces the acting player's street bet; the pot itself changes only at the
  // next deal.
  if (amount != 0) {
    (node.getPlayer() == 0 ? child.betting.oopStreetBet : child.betting.ipStreetBet) = amount;
  }
  return child;
}

TraversalPath TraversalPath::afterDeal(CardValue card, bool dealsRiver) const {
  TraversalPath child = *this;
  child.board[dealsRiver ? 4 : 3] = card;
  // Example: pot 100 with street bets of 30 and 30 gives a child pot of 160, raises each
  // earlier-bets total by 30 and resets both street bets to 0.
  child.betting.pot = betting.pot + betting.oopStreetBet + betting.ipStreetBet;
  child.betting.oopEarlierBets = betting.oopEarlierBets + betting.oopStreetBet;
  child.betting.ipEarlierBets = betting.ipEarlierBets + betting.ipStreetBet;
  child.betting.oopStreetBet = 0;
  child.betting.ipStreetBet = 0;
  return child;
}

std::uint64_t foldIndexOf(const PostFlopPlayerActionNode& node) {
  const auto& actions = node.getActions();
  // Returns the action count when no action is FOLD.
  return static_cast<std::uint64_t>(std::find(actions.begin(), actions.end(), FOLD) -
                                    actions.begin());
}

void prefetchChildNodes(const PostFlopPlayerActionNode& node) {
  for (const PostFlopPlayerActionNode::Child& child : node.getChildren()) {
    prefetch(child.get(), sizeof(PostFlopPlayerActionNode));
  }
}

void prefetchChildRegrets(const PostFlopPlayerActionNode& node) {
  const GameNode* const terminal = &TerminalNode::shared();
  for (const PostFlopPlayerActionNode::Child& owned : node.getChildren()) {
    const GameNode& child = *owned;
    // The shared terminal first: its type would be compared by name.
    if (&child != terminal && typeid(child) == typeid(PostFlopPlayerActionNode)) {
      static_cast<const PostFlopPlayerActionNode&>(child).prefetchRegrets();
    }
  }
}

void copyIsomorphicCards(VectorPool& pool, const TraversalContext& context, bool dealsRiver,
                         const Board& board) {
  const CardValue turn = board[3];
  // Each pool array holds whole blocks of handCount values; a zero hand count gives no blocks and
  // so no swaps.
  const std::uint64_t blocks = context.handCount == 0 ? 0 : pool[0].count() / context.handCount;
  for (CardValue card = 1; card <= ChanceNode::CARD_COUNT; ++card) {
    const CardValue representative = context.isomorphism.getIsomorphicCard(dealsRiver, card, turn);
    const bool onBoard = std::find(board.begin(), board.end(), card) != board.end();
    // Representatives and board cards keep their own values; every other card starts from its
    // representative's values, which must already be filled.
    if (representative == card || onBoard) {
      continue;
    }
    AlignedDynamicFixedArray<float>& copy = pool[card - 1];
    const AlignedDynamicFixedArray<float>& source = pool[representative - 1];
    std::copy_n(source.data(), copy.count(), copy.data());
    const auto& swaps = context.isomorphism.getSwapList(static_cast<int>(context.traverser),
                                                        dealsRiver, card, turn);
    // The swap list is applied within each block, exchanging the values at each pair of hand
    // positions it names.
    for (std::uint64_t block = 0; block < blocks; ++block) {
      AlignedDynamicFixedArray<float> hands = AlignedDynamicFixedArray<float>::view(
          copy.data() + block * context.handCount, context.handCount);
      for (const auto& [first, second] : swaps) {
        std::swap(hands.at(second), hands.at(first));
      }
    }
  }
}

void repeatFirstBlock(AlignedDynamicFixedArray<float>& values, std::uint64_t handCount) {
  // A zero hand count would never advance the offset.
  if (handCount == 0) {
    return;
  }
  // Example: six values with handCount 2 copy values[0..1] into [2..3] and [4..5].
  for (std::uint64_t offset = handCount; offset < values.count(); offset += handCount) {
    std::copy_n(values.data(), handCount, values.data() + offset);
  }
}

void terminalStep(const TraversalContext& context, AlignedDynamicFixedArray<float>& values,
                  const TraversalPath& path, const AlignedDynamicFixedArray<float>& opponentReach) {
  evaluateTerminal(context.errorFlag, values, context.traverser, path.board,
                   context.opponentIndexMap, opponentReach, context.strengthTables, path.betting);
  repeatFirstBlock(values, context.handCount);
}

void foldAndShowdownStep(const TraversalContext& context,
                         AlignedDynamicFixedArray<float>& foldValues, const TraversalPath& foldPath,
                         AlignedDynamicFixedArray<float>& showdownValues,
                         const TraversalPath& showdownPath,
                         const AlignedDynamicFixedArray<float>& opponentReach) {
  // One call fills both arrays. It uses the showdown path's board for both and each path's own
  // betting.
  evaluateFoldAndShowdown(context.errorFlag, foldValues, showdownValues, context.traverser,
                          showdownPath.board, context.opponentIndexMap, opponentReach,
                          context.strengthTables, foldPath.betting, showdownPath.betting);
  repeatFirstBlock(foldValues, context.handCount);
  repeatFirstBlock(showdownValues, context.handCount);
}

std::uint64_t showdownBesideFold(const PostFlopPlayerActionNode& node, std::uint64_t foldIndex) {
  const auto& children = node.getChildren();
  const std::uint64_t count = node.getActionCount();
  const GameNode* const terminal = &TerminalNode::shared();
  // Returns the action count unless the fold child is the shared terminal and some other action
  // also leads to it; otherwise it returns the first such other action.
  if (foldIndex == count || children[foldIndex].get() != terminal) {
    return count;
  }
  for (std::uint64_t action = 0; action < count; ++action) {
    if (action != foldIndex && children[action].get() == terminal) {
      return action;
    }
  }
  return count;
}

}  // namespace Keldor
