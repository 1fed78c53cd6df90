#include "keldor/evaluator/hand_rank_value.h"

#include <array>
#include <bit>

namespace Keldor {

namespace {

// Rank masks hold one bit per rank, bit 0 the deuce .. bit 12 the ace.
using RankMask = std::uint32_t;

constexpr std::int32_t categoryBase(std::int32_t category) {
  return category << RANK_VALUE_CATEGORY_SHIFT;
}

// 1-based position of a straight (five-high 1 .. ace-high 10), 0 for none. The
// ace is copied below the deuce so that the wheel is an ordinary run.
constexpr std::int32_t straightIndex(RankMask mask) {
  const RankMask withLowAce = (mask << 1) | ((mask >> 12) & 1);
  const RankMask runStarts =
      withLowAce & (withLowAce >> 1) & (withLowAce >> 2) & (withLowAce >> 3) & (withLowAce >> 4);
  return static_cast<std::int32_t>(std::bit_width(runStarts));
}

constexpr bool hasTwoOrMore(RankMask mask) {
  return (mask & (mask - 1)) != 0;
}

// The `count` highest ranks of a mask holding at least that many.
constexpr RankMask highestBits(RankMask mask, int count) {
  RankMask kept = 0;
  for (int i = 0; i < count; ++i) {
    const RankMask top = RankMask{1} << (std::bit_width(mask) - 1);
    kept |= top;
    mask ^= top;
  }
  return kept;
}

constexpr int highestRank(RankMask mask) {
  return static_cast<int>(std::bit_width(mask)) - 1;
}

constexpr int binomial(int n, int k) {
  if (k < 0 || k > n) {
    return 0;
  }
  int result = 1;
  for (int i = 1; i <= k; ++i) {
    result = result * (n - k + i) / i;
  }
  return result;
}

// Position of a set of ranks among all sets of the same size in colexicographic
// order, which is the order of the masks as numbers and so the order of the
// kickers from the highest down.
constexpr int subsetRank(RankMask mask) {
  int rank = 0;
  int element = 1;
  while (mask != 0) {
    rank += binomial(std::countr_zero(mask), element++);
    mask &= mask - 1;
  }
  return rank;
}

// Removes bit `rank` (clear in mask) and closes the gap, so that kickers are
// numbered among the ranks the made part leaves free.
constexpr RankMask withoutRank(RankMask mask, int rank) {
  const RankMask below = (RankMask{1} << rank) - 1;
  return (mask & below) | ((mask >> 1) & ~below);
}

constexpr int rankWithout(int rank, int removed) {
  return rank - (rank > removed ? 1 : 0);
}

// Index of five distinct ranks that make no straight: high cards and flushes.
constexpr std::array<std::uint16_t, 8192> makeNoStraightIndex() {
  std::array<std::uint16_t, 8192> table{};
  std::uint16_t next = 0;
  for (RankMask mask = 0; mask < 8192; ++mask) {
    if (std::popcount(mask) == 5 && straightIndex(mask) == 0) {
      table[mask] = ++next;
    }
  }
  return table;
}

constexpr std::array<std::uint16_t, 8192> NO_STRAIGHT_INDEX = makeNoStraightIndex();

static_assert(NO_STRAIGHT_INDEX[0b1111010000000] == 1277,
              "ace-king-queen-jack-nine is the 1,277th");

std::int32_t fiveDistinctValue(RankMask mask, std::int32_t straightCategory,
                               std::int32_t plainCategory) {
  const std::int32_t straight = straightIndex(mask);
  if (straight != 0) {
    return categoryBase(straightCategory) + straight;
  }
  return categoryBase(plainCategory) + NO_STRAIGHT_INDEX[highestBits(mask, 5)];
}

std::int32_t quadsValue(int quads, RankMask present) {
  const int kicker = highestRank(present & ~(RankMask{1} << quads));
  return categoryBase(8) + 1 + quads * 12 + rankWithout(kicker, quads);
}

std::int32_t fullHouseValue(int trips, int pair) {
  return categoryBase(7) + 1 + trips * 12 + rankWithout(pair, trips);
}

std::int32_t tripsValue(int trips, RankMask present) {
  const RankMask kickers = highestBits(present & ~(RankMask{1} << trips), 2);
  return categoryBase(4) + 1 + trips * binomial(12, 2) + subsetRank(withoutRank(kickers, trips));
}

std::int32_t twoPairValue(RankMask pairs, RankMask present) {
  const int high = highestRank(pairs);
  const int low = highestRank(pairs & ~(RankMask{1} << high));
  const int kicker = highestRank(present & ~(RankMask{1} << high) & ~(RankMask{1} << low));
  const int pairIndex = binomial(high, 2) + low;
  return categoryBase(3) + 1 + pairIndex * 11 + rankWithout(rankWithout(kicker, high), low);
}

std::int32_t onePairValue(int pair, RankMask present) {
  const RankMask kickers = highestBits(present & ~(RankMask{1} << pair), 3);
  return categoryBase(2) + 1 + pair * binomial(12, 3) + subsetRank(withoutRank(kickers, pair));
}

}  // namespace

// Without a flush, the categories are checked from the strongest down, each
// test only seeing what the stronger ones left. Five suited cards out of at
// most seven leave too few others for a full house or four of a kind, so a
// flush is the answer as soon as it exists.
std::int32_t HandRankCounter::value() const {
  for (int suit = 0; suit < 4; ++suit) {
    if (suitCounts_[suit] >= 5) {
      return fiveDistinctValue(suitRanks_[suit], STRAIGHT_FLUSH_CATEGORY, 6);
    }
  }
  const RankMask present = ones_ | twos_ | fours_;
  const RankMask pairs = twos_ | fours_;
  const RankMask trips = (ones_ & twos_) | fours_;
  if (fours_ != 0) {
    return quadsValue(highestRank(fours_), present);
  }
  if (trips != 0 && hasTwoOrMore(pairs)) {
    const int tripsRank = highestRank(trips);
    return fullHouseValue(tripsRank, highestRank(pairs & ~(RankMask{1} << tripsRank)));
  }
  if (straightIndex(present) != 0) {
    return categoryBase(5) + straightIndex(present);
  }
  if (trips != 0) {
    return tripsValue(highestRank(trips), present);
  }
  if (hasTwoOrMore(pairs)) {
    return twoPairValue(pairs, present);
  }
  if (pairs != 0) {
    return onePairValue(highestRank(pairs), present);
  }
  return fiveDistinctValue(present, 5, HIGH_CARD_CATEGORY);
}

std::int32_t handRankValue(std::span<const CardValue> cards) {
  HandRankCounter counter;
  for (const CardValue card : cards) {
    counter.addCard((card - 1) >> 2, (card - 1) & 3);
  }
  return counter.value();
}

}  // namespace Keldor
