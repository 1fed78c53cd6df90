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

// Reach per card (index card - 1) and in total over a set of hands.
struct CardReach {
  alignas(64) std::array<float, 52> byCard{};
  float total = 0.0F;

  void add(const HoleCards& cards, float reach) {
    total += reach;
    byCard[cards[0] - 1] += reach;
    byCard[cards[1] - 1] += reach;
  }
};

// The opponent's reach per card and in total over its hands that hold no
// board card. Neighbours in combination order often share a card; taking the
// hands in turn into separate partial sums keeps each addition from waiting
// on the one before.
CardReach offBoardReach(std::span<const RangeHand> hands,
                        const AlignedDynamicFixedArray<float>& reach,
                        const std::array<bool, NUM_OF_CARDS + 1>& onBoard) {
  constexpr std::size_t PARTS = 4;
  std::array<CardReach, PARTS> parts{};
  const auto add = [&](CardReach& part, const RangeHand& hand) {
    assert(hand.rangeIndex >= 0 && static_cast<std::uint64_t>(hand.rangeIndex) < reach.count());
    const bool blocked = onBoard[hand.cards[0]] || onBoard[hand.cards[1]];
    part.add(hand.cards, blocked ? 0.0F : reach.data()[hand.rangeIndex]);
  };
  std::size_t next = 0;
  for (; next + PARTS <= hands.size(); next += PARTS) {
    for (std::size_t part = 0; part < PARTS; ++part) {
      add(parts[part], hands[next + part]);
    }
  }
  for (; next < hands.size(); ++next) {
    add(parts[0], hands[next]);
  }
  CardReach sum;
  for (std::size_t card = 0; card < sum.byCard.size(); ++card) {
    sum.byCard[card] = (parts[0].byCard[card] + parts[1].byCard[card]) +
                       (parts[2].byCard[card] + parts[3].byCard[card]);
  }
  sum.total = (parts[0].total + parts[1].total) + (parts[2].total + parts[3].total);
  return sum;
}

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

  const CardReach opponent = offBoardReach(opponentHands, opponentReach, onBoard);

  const std::uint64_t ownStreetBet =
      node.getPlayer() == 0 ? context.oopStreetBet : context.ipStreetBet;
  const double offset = static_cast<double>(context.pot) * 0.5 + static_cast<double>(ownStreetBet);
  for (const RangeHand& hand : traverserHands) {
    // Both card sums take off the opponent's identical combination: it is
    // one hand, so it comes back once.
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
