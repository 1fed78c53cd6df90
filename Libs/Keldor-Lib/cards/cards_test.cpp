/*
 * Checks the card helpers against fixed values: number to rank, suit and character, chosen
 * combination-table entries, the table's inverse and class layout, class start offsets, board
 * duplicate checks and range text, with the exact errors on bad input.
 */
#include "keldor/cards/cards.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "keldor_test_support.h"

namespace Keldor {
namespace {

using test::expectThrowWithMessage;

// Cards count up by suit within a rank: 49 to 52 are the four aces, suits 1 to 4.
TEST(Cards, RankSuitAndCharacters) {
  EXPECT_EQ(getRank(52), 13);
  EXPECT_EQ(getSuit(52), 4);
  EXPECT_EQ(getSuit(49), 1);
  EXPECT_EQ(getRank(1), 1);
  EXPECT_EQ(getSuit(1), 1);
  EXPECT_EQ(getSuit(50), 2);
  EXPECT_EQ(getSuit(51), 3);
  const std::string chars = "23456789TJQKA";
  for (std::uint8_t rank = 1; rank <= 13; ++rank) {
    EXPECT_EQ(rankToChar(rank), chars[rank - 1]);
  }
  expectThrowWithMessage<std::invalid_argument>([] { getRank(NUM_OF_CARDS); },
                                                "cardValue cannot be NUM_OF_CARDS.");
  expectThrowWithMessage<std::invalid_argument>([] { getSuit(NUM_OF_CARDS); },
                                                "cardValue cannot be NUM_OF_CARDS.");
  // Zero and every rank above 13, up to 255, throw.
  for (std::uint8_t bad : {0, 14, 255}) {
    expectThrowWithMessage<std::invalid_argument>([bad] { rankToChar(bad); },
                                                  "cardRank is not valid.");
  }
}

TEST(Cards, PublishedCombinationEntries) {
  struct Case {
    std::size_t index;
    HoleCards cards;
  };
  // Entry 0 pairs cards 49 and 52, two aces; 78 is the first suited class (ace and king, both suit
  // 1); 390 is the first offsuit class; 1325, cards 8 and 3, is a three and a deuce of different
  // suits.
  const std::vector<Case> cases{
      {0, {49, 52}}, {1, {49, 51}}, {5, {51, 50}}, {78, {49, 45}}, {390, {49, 46}}, {1325, {8, 3}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HOLE_CARD_COMBINATIONS[c.index], c.cards) << "entry " << c.index;
  }
}

TEST(Cards, CombinationIndexInvertsTheTableAndClassesShareRanks) {
  std::vector<bool> seen(52 * 52, false);
  for (std::size_t i = 0; i < NUM_OF_COMBINATIONS; ++i) {
    const auto [a, b] = HOLE_CARD_COMBINATIONS[i];
    ASSERT_NE(a, b);
    EXPECT_GE(getRank(a), getRank(b)) << "higher rank first at " << i;
    EXPECT_EQ(combinationIndex(a, b), i);
    EXPECT_EQ(combinationIndex(b, a), i);
    // Marking both orders catches a holding listed again in either order.
    EXPECT_FALSE(seen[(a - 1) * 52 + (b - 1)]) << "holding listed twice at " << i;
    seen[(a - 1) * 52 + (b - 1)] = true;
    seen[(b - 1) * 52 + (a - 1)] = true;
  }
  for (int isoHand = 0; isoHand < _NUM_OF_HANDS; ++isoHand) {
    const auto start = isoHandStart(static_cast<IsoHand>(isoHand));
    // Pair classes span 6 combinations, suited 4 and offsuit 12; every member must share the first
    // member's ranks and match its class's suitedness.
    const std::size_t size = isoHand < 13                                     ? 6
                             : isSuitedIsoHand(static_cast<IsoHand>(isoHand)) ? 4
                                                                              : 12;
    const auto first = HOLE_CARD_COMBINATIONS[start];
    for (std::size_t k = 0; k < size; ++k) {
      const auto [a, b] = HOLE_CARD_COMBINATIONS[start + k];
      EXPECT_EQ(getRank(a), getRank(first[0]));
      EXPECT_EQ(getRank(b), getRank(first[1]));
      EXPECT_EQ(getSuit(a) == getSuit(b), isSuitedIsoHand(static_cast<IsoHand>(isoHand)));
    }
  }
}

TEST(Cards, ClassStarts) {
  // Starts of the first and last class of each kind: pairs end at 72, suited classes begin at 78,
  // offsuit at 390, and the last class starts at 1314.
  const std::vector<std::pair<IsoHand, std::uint16_t>> cases{{0, 0},    {12, 72},  {13, 78},
                                                             {90, 386}, {91, 390}, {168, 1314}};
  for (const auto& [isoHand, start] : cases) {
    EXPECT_EQ(isoHandStart(isoHand), start) << int(isoHand);
  }
  expectThrowWithMessage<std::invalid_argument>([] { isoHandStart(_NUM_OF_HANDS); },
                                                "isoHand cannot be _NUM_OF_HANDS.");
  EXPECT_FALSE(isSuitedIsoHand(12));
  EXPECT_TRUE(isSuitedIsoHand(13));
  EXPECT_TRUE(isSuitedIsoHand(90));
  EXPECT_FALSE(isSuitedIsoHand(91));
}

TEST(Cards, BoardDuplicates) {
  // Two empty NUM_OF_CARDS slots are not a duplicate; a repeated real card is, in any slot.
  EXPECT_FALSE(boardHasDuplicates({52, 46, 1, NUM_OF_CARDS, NUM_OF_CARDS}));
  EXPECT_TRUE(boardHasDuplicates({52, 46, 52, NUM_OF_CARDS, NUM_OF_CARDS}));
  EXPECT_TRUE(boardHasDuplicates({1, 2, 3, 4, 1}));
  EXPECT_FALSE(boardHasDuplicates({1, 2, 3, 4, 5}));
}

TEST(Cards, RangeToStringTexts) {
  std::vector<IsoHand> all;
  all.reserve(_NUM_OF_HANDS);
  for (int isoHand = 0; isoHand < _NUM_OF_HANDS; ++isoHand) {
    all.push_back(static_cast<IsoHand>(isoHand));
  }
  // Runs join consecutive ranks and are written low to high; duplicates collapse, and an empty
  // list gives an empty string.
  const std::vector<std::pair<std::vector<IsoHand>, std::string>> cases{
      {{0}, "AA"},
      {{12, 11, 10}, "22-44"},
      {{13}, "AKs"},
      {{91, 92}, "AQo-AKo"},
      {{0, 2, 13, 24, 91}, "QQ, AA, AKo, A2s, AKs"},
      {{0, 0, 0}, "AA"},
      {{}, ""},
      {all,
       "22-AA, A2o-AKo, K2o-KQo, Q2o-QJo, J2o-JTo, T2o-T9o, 92o-98o, 82o-87o, 72o-76o, 62o-65o, "
       "52o-54o, 42o-43o, 32o, A2s-AKs, K2s-KQs, Q2s-QJs, J2s-JTs, T2s-T9s, 92s-98s, 82s-87s, "
       "72s-76s, 62s-65s, 52s-54s, 42s-43s, 32s"},
  };
  for (const auto& [input, text] : cases) {
    EXPECT_EQ(rangeToString(input), text);
  }
  expectThrowWithMessage<std::invalid_argument>(
      [] {
        // Class 0 is handled first; 169 then throws from isoHandStart's own check.
        rangeToString({0, 169});
      },
      "isoHand cannot be _NUM_OF_HANDS.");
  // 200 passes isoHandStart, but its offset 12 × 200 - 702 = 1698 lies beyond the table, so the
  // look-up throws out_of_range.
  EXPECT_THROW(rangeToString({200}), std::out_of_range);
}

}  // namespace
}  // namespace Keldor
