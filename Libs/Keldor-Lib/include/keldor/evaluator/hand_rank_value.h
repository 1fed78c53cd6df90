#pragma once
// The rank value of a poker hand: category × 4096 + index.
//
// Categories run 1 high card, 2 one pair, 3 two pair, 4 three of a kind,
// 5 straight, 6 flush, 7 full house, 8 four of a kind, 9 straight flush; the
// index is the 1-based position of the hand's five-card class inside its
// category, counted from the weakest. Together they order the 7,462 classes of
// five-card hands under the standard ranking, so a larger value is a stronger
// hand and equal values tie: seven-five-four-three-two of mixed suits is 4097,
// a royal flush 36874.

#include <array>
#include <cstdint>
#include <span>

#include "keldor/cards/cards.h"

namespace Keldor {

inline constexpr int RANK_VALUE_CATEGORY_SHIFT = 12;
inline constexpr std::int32_t RANK_VALUE_INDEX_MASK = 0xFFF;
inline constexpr std::int32_t HIGH_CARD_CATEGORY = 1;
inline constexpr std::int32_t STRAIGHT_FLUSH_CATEGORY = 9;

constexpr std::int32_t rankValueCategory(std::int32_t value) {
  return value >> RANK_VALUE_CATEGORY_SHIFT;
}

constexpr std::int32_t rankValueIndex(std::int32_t value) {
  return value & RANK_VALUE_INDEX_MASK;
}

// Up to seven cards, added one at a time; value() ranks the best five of them.
// The classes are ordered arithmetically from the ranks involved, so no
// published table is needed and a value costs a few dozen operations. A card
// added without a suit counts for pairs and straights but never for a flush.
class HandRankCounter {
 public:
  static constexpr int NO_SUIT = -1;

  // rank 0 (deuce) .. 12 (ace); suit 0..3 or NO_SUIT.
  void addCard(int rank, int suit) {
    const std::uint32_t bit = std::uint32_t{1} << rank;
    const std::uint32_t carry = ones_ & bit;
    ones_ ^= bit;
    fours_ |= twos_ & carry;
    twos_ ^= carry;
    if (suit != NO_SUIT) {
      suitRanks_[suit] |= bit;
      ++suitCounts_[suit];
    }
  }

  // Rank value of the best five; needs at least five cards.
  std::int32_t value() const;

 private:
  // Rank counts, bit-sliced: bit r of ones_, twos_ and fours_ holds the binary
  // count of rank r.
  std::uint32_t ones_ = 0;
  std::uint32_t twos_ = 0;
  std::uint32_t fours_ = 0;
  std::array<std::uint32_t, 4> suitRanks_{};
  std::array<std::uint8_t, 4> suitCounts_{};
};

// Rank value of the best five of five, six or seven distinct cards (1..52).
std::int32_t handRankValue(std::span<const CardValue> cards);

}  // namespace Keldor
