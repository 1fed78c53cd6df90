#pragma once
// Reach summed per card over a set of hands, and which cards a board holds:
// what removes card conflicts between one player's hand and the other
// player's range without visiting hand pairs. Against a set of hands, the
// reach that shares no card with combination {c1, c2} is
// total - byCard[c1] - byCard[c2], plus the reach of the identical
// combination when the set holds it (it was taken off twice).

#include <array>

#include "keldor/cards/cards.h"

namespace Keldor {

// Lives on the stack of the call that sums.
struct CardSums {
  std::array<float, NUM_OF_CARDS> byCard{};  // indexed by card value
  float total = 0.0F;

  void add(const HoleCards& cards, float reach) {
    total += reach;
    byCard[cards[0]] += reach;
    byCard[cards[1]] += reach;
  }

  // The set's reach that shares no card with `cards`, except the identical
  // combination itself, which is taken off once too often.
  float blockerFree(const HoleCards& cards) const {
    return total - byCard[cards[0]] - byCard[cards[1]];
  }
};

// Which cards lie on a board, indexed by card value; undealt slots
// (NUM_OF_CARDS) mark no hole card.
using BoardCards = std::array<bool, NUM_OF_CARDS + 1>;

inline BoardCards cardsOn(const Board& board) {
  BoardCards onBoard{};
  for (const CardValue card : board) {
    onBoard.at(card) = true;
  }
  return onBoard;
}

inline bool holdsBoardCard(const BoardCards& onBoard, const HoleCards& cards) {
  return onBoard[cards[0]] || onBoard[cards[1]];
}

}  // namespace Keldor
