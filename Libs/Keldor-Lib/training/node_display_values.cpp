#include "keldor/training/node_display_values.h"

#include <array>
#include <cassert>
#include <stdexcept>

#include "keldor/training/card_sums.h"

namespace Keldor {
namespace {

// The opponent's reach per card and in total over its hands that hold no
// board card. Neighbouring hands often share a card; taking the hands in turn
// into separate partial sums keeps each addition from waiting on the one
// before.
CardSums offBoardReach(std::span<const RangeHand> hands, const float* reach,
                       const BoardCards& onBoard) {
  constexpr std::size_t PARTS = 4;
  std::array<CardSums, PARTS> parts{};
  const auto add = [&](CardSums& part, std::size_t hand) {
    const HoleCards& cards = hands[hand].cards;
    part.add(cards, holdsBoardCard(onBoard, cards) ? 0.0F : reach[hand]);
  };
  std::size_t next = 0;
  for (; next + PARTS <= hands.size(); next += PARTS) {
    for (std::size_t part = 0; part < PARTS; ++part) {
      add(parts[part], next + part);
    }
  }
  for (; next < hands.size(); ++next) {
    add(parts[0], next);
  }
  CardSums sum;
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
  const std::size_t handCount = traverserHands.size();
  if (evs.count() != handCount || values.count() != handCount ||
      opponentReach.count() != opponentHands.size()) {
    throw std::out_of_range("Index is out of range.");
  }
  const BoardCards onBoard = cardsOn(board);
  const float* reach = opponentReach.data();
  const CardSums opponent = offBoardReach(opponentHands, reach, onBoard);

  // The blocker-free reach of every hand first, into `evs`; then the values
  // per unit of it, in a loop of plain vector divisions.
  float* ev = evs.data();
  for (std::size_t h = 0; h < handCount; ++h) {
    const RangeHand& hand = traverserHands[h];
    // Both card sums take off the opponent's identical combination: it is
    // one hand, so it comes back once.
    const bool identicalLive =
        hand.opponentIndex != NOT_IN_RANGE && !holdsBoardCard(onBoard, hand.cards);
    assert(!identicalLive || static_cast<std::size_t>(hand.opponentIndex) < opponentHands.size());
    const float identical = identicalLive ? reach[hand.opponentIndex] : 0.0F;
    ev[h] = opponent.blockerFree(hand.cards) + identical;
  }
  const std::uint64_t ownStreetBet =
      node.getPlayer() == 0 ? context.oopStreetBet : context.ipStreetBet;
  // Half a pot of chips plus a bet of chips, exact in a float.
  const auto offset = static_cast<float>(static_cast<double>(context.pot) * 0.5 +
                                         static_cast<double>(ownStreetBet));
  const float* value = values.data();
  for (std::size_t h = 0; h < handCount; ++h) {
    // Both tests always run (no branch to keep the loop from vectorising);
    // a not-a-number value stays one.
    const bool shown = (ev[h] != 0.0F) & (value[h] != 0.0F);
    const float shownValue = value[h] / ev[h] + offset;
    ev[h] = shown ? shownValue : 0.0F;
  }
}

}  // namespace Keldor
