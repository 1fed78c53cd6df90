#include "keldor/training/node_display_values.h"

#include <array>
#include <cassert>
#include <stdexcept>

namespace Keldor {
namespace {

// Which cards lie on `board`, indexed by card value; undealt slots
// (NUM_OF_CARDS) mark no hole card.
std::array<bool, NUM_OF_CARDS + 1> cardsOn(const Board& board) {
  std::array<bool, NUM_OF_CARDS + 1> onBoard{};
  for (const CardValue card : board) {
    onBoard.at(card) = true;
  }
  return onBoard;
}

// The opponent's reach per card (index card - 1) and in total, over its hands
// that hold no board card.
struct CardReach {
  alignas(64) std::array<float, 52> byCard{};
  float total = 0.0F;
};

}  // namespace

void computeNodeEvs(AlignedDynamicFixedArray<float>& evs, const PostFlopPlayerActionNode& node,
                    const AlignedDynamicFixedArray<float>& values, const Board& board,
                    std::span<const RangeHand> traverserHands,
                    std::span<const RangeHand> opponentHands,
                    const AlignedDynamicFixedArray<float>& opponentReach,
                    const TerminalContext& context) {
  if (evs.count() != traverserHands.size() || values.count() != traverserHands.size() ||
      opponentReach.count() != opponentHands.size()) {
    throw std::out_of_range("Index is out of range.");
  }
  const std::array<bool, NUM_OF_CARDS + 1> onBoard = cardsOn(board);
  const auto offBoard = [&onBoard](const HoleCards& cards) {
    return !onBoard[cards[0]] && !onBoard[cards[1]];
  };
  const auto reachOf = [&opponentReach](std::int16_t rangeIndex) {
    assert(rangeIndex >= 0 && static_cast<std::uint64_t>(rangeIndex) < opponentReach.count());
    return opponentReach.data()[rangeIndex];
  };

  CardReach opponent;
  for (const RangeHand& hand : opponentHands) {
    const float reach = offBoard(hand.cards) ? reachOf(hand.rangeIndex) : 0.0F;
    opponent.total += reach;
    opponent.byCard[hand.cards[0] - 1] += reach;
    opponent.byCard[hand.cards[1] - 1] += reach;
  }

  const std::uint64_t ownStreetBet =
      node.getPlayer() == 0 ? context.oopStreetBet : context.ipStreetBet;
  const double offset = static_cast<double>(context.pot) * 0.5 + static_cast<double>(ownStreetBet);
  for (const RangeHand& hand : traverserHands) {
    // Both card sums take off the identical combination, which blocks
    // neither card of its own.
    const bool identicalLive = hand.opponentIndex != NOT_IN_RANGE && offBoard(hand.cards);
    const float identical = identicalLive ? reachOf(hand.opponentIndex) : 0.0F;
    const float blockerFreeReach = opponent.total - opponent.byCard[hand.cards[0] - 1] -
                                   opponent.byCard[hand.cards[1] - 1] + identical;
    assert(hand.rangeIndex >= 0 && static_cast<std::uint64_t>(hand.rangeIndex) < evs.count());
    const float value = values.data()[hand.rangeIndex];
    float ev = 0.0F;
    if (blockerFreeReach != 0.0F && value != 0.0F) {  // a not-a-number value stays one
      ev = static_cast<float>(static_cast<double>(value / blockerFreeReach) + offset);
    }
    evs.data()[hand.rangeIndex] = ev;
  }
}

}  // namespace Keldor
