/*
 * Tests the generated straight tables: how hole ranks grade against a board's other straights, how
 * rank sets classify as draws, the bit mask of a presence array, and the errors each look-up
 * raises. Ranks are written as characters, with the ace also set at index 0.
 */
#include "keldor/evaluator/straight_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "evaluator_test_support.h"

namespace Keldor {
namespace {

using test::card;
using test::expectThrowWithMessage;
using testing::tables;

// Presence of card ranks given by their characters, the ace mirrored.
RankPresence presence(const std::string& ranks) {
  RankPresence p{};
  for (const char rank : ranks) {
    // '2' lands on index 1 and 'A' on 13, leaving index 0 for the low ace.
    const int index = static_cast<int>(std::string("23456789TJQKA").find(rank)) + 1;
    p.at(index) = 1;
    if (index == 13) {
      p[0] = 1;
    }
  }
  return p;
}

const StraightTables& generated() {
  return tables().straightTables();
}

TEST(StraightTables, StraightTypesRankAgainstTheBoardsOtherStraights) {
  struct Case {
    const char* board;
    const char* first;
    const char* second;
    std::uint8_t type;
  };
  // On 789, TJ makes the jack-high nut, 6T the ten-high middle and 56 the nine-high bottom; on 234
  // the wheel is bottom and 56 the six-high nut.
  const std::vector<Case> cases{
      {"789", "Th", "Jd", NUT_STRAIGHT},
      {"789", "6h", "Td", MIDDLE_STRAIGHT},
      {"789", "5h", "6d", BOTTOM_STRAIGHT},
      {"789", "Ah", "2d", NO_STRAIGHT},
      {"56789", "Th", "Jd", NUT_STRAIGHT},
      {"56789", "Th", "2d", MIDDLE_STRAIGHT},
      {"56789", "2h", "3d", BOTTOM_STRAIGHT},
      {"234", "Ah", "5d", BOTTOM_STRAIGHT},
      {"234", "5h", "6d", NUT_STRAIGHT},
      // No hand can make a straight on this board, so every cell reads nut.
      {"27K", "3h", "4d", NUT_STRAIGHT},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(generated().straightType(presence(c.board), card(c.first), card(c.second)), c.type)
        << c.board << " with " << c.first << c.second;
  }
}

TEST(StraightTables, DrawTypes) {
  struct Case {
    const char* ranks;
    StraightDrawType type;
  };
  // A234K has only the five as an out; 2345K has the ace and the six; 79TJK has the eight and the
  // queen, which are not the two ends of one run.
  const std::vector<Case> cases{
      {"5678K", OPEN_ENDED},      {"TJQK", OPEN_ENDED},      {"AKQJ", GUTSHOT},
      {"2345K", OPEN_ENDED},      {"A234K", GUTSHOT},        {"45679", OPEN_ENDED},
      {"35679", DOUBLE_GUTSHOT},  {"79TJK", DOUBLE_GUTSHOT}, {"A2345", NO_STRAIGHT_DRAW},
      {"K72", NO_STRAIGHT_DRAW},  // three ranks: a paired flop and a pocket pair
      {"579J", NO_STRAIGHT_DRAW},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(generated().straightDrawType(presence(c.ranks)), c.type) << c.ranks;
  }
}

TEST(StraightTables, RankMaskSetsOneBitPerPresentIndex) {
  // Bit i stands for index i: the ace sets bits 0 and 13, and TJQKA sets bits 9 to 13 plus 0.
  EXPECT_EQ(StraightTables::rankMask(presence("A")), 0x2001U);
  EXPECT_EQ(StraightTables::rankMask(presence("TJQKA")), 0x3E01U);
  EXPECT_EQ(StraightTables::rankMask(presence("2")), 0x2U);
}

TEST(StraightTables, LookUpErrors) {
  // A default-constructed instance has not run generate, so both look-ups refuse.
  const StraightTables fresh;
  const std::string notReady =
      "You must generate the look up tables before trying to look up values.";
  expectThrowWithMessage<std::runtime_error>(
      [&] { fresh.straightType(presence("789"), card("Th"), card("Jd")); }, notReady);
  expectThrowWithMessage<std::runtime_error>([&] { fresh.straightDrawType(presence("789T")); },
                                             notReady);

  const std::string sameCards = "The two cards of hand cannot be the same.";
  for (const HoleCards& bad : std::vector<HoleCards>{
           {card("Th"), card("Th")}, {card("Th"), NUM_OF_CARDS}, {NUM_OF_CARDS, card("Th")}}) {
    expectThrowWithMessage<std::invalid_argument>(
        [&] { generated().straightType(presence("789"), bad[0], bad[1]); }, sameCards);
  }
  // Bits 0 and 7 to 13 give a mask at or above STRAIGHT_TYPE_MASKS, so the look-up throws before
  // indexing.
  expectThrowWithMessage<std::invalid_argument>(
      [&] { generated().straightType(presence("89TJQKA"), card("2h"), card("3d")); },
      "Hash is too large, input board must be wrong.");
  // Generated boards always set index 0 together with 13, so this mask's cells were never filled
  // and hold zero, which is no straight type.
  RankPresence unmirrored = presence("QK");
  unmirrored[13] = 1;  // an ace without its low twin
  expectThrowWithMessage<std::invalid_argument>(
      [&] { generated().straightType(unmirrored, card("2h"), card("3d")); },
      "The board you have entered is not valid, make sure aces are counted twice.");
}

}  // namespace
}  // namespace Keldor
