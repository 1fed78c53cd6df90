/*
 * Exercises Isomorphism on monotone, rainbow, two-tone, turn and river boards and on an asymmetric
 * range. The tests check representative cards, deal card counts, swap lists and error reports.
 * Each test builds its own object from spot, whose default ranges hold every combination at equal
 * weight, so every suit pair is symmetric unless a test changes a weight.
 */
#include "keldor/isomorphism/isomorphism.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <utility>
#include <vector>

#include "keldor_test_support.h"

namespace Keldor {
namespace {

using ::testing::ElementsAre;
using ::testing::SizeIs;

enum Suit { CLUBS = 1, DIAMONDS = 2, SPADES = 3, HEARTS = 4 };
constexpr int TWO = 1, THREE = 2, QUEEN = 11, KING = 12, ACE = 13;

// Uses the engine's numbering; for example, card(ACE, HEARTS) is 12 * 4 + 4 = 52.
CardValue card(int rank, int suit) {
  return static_cast<CardValue>((rank - 1) * 4 + suit);
}

using test::fullRange;
using Weights = std::array<double, NUM_OF_COMBINATIONS>;

// Pot 100, stacks 1000, no sizes; both players hold every combination unless given.
PostFlopStartingGameState spot(std::vector<CardValue> board,
                               std::vector<RangeEntry> oopRange = fullRange(),
                               std::vector<RangeEntry> ipRange = fullRange()) {
  return test::makeState({.board = std::move(board),
                          .pot = 100,
                          .stack = 1000,
                          .oopRange = std::move(oopRange),
                          .ipRange = std::move(ipRange)});
}

int countSuit(const std::vector<CardValue>& cards, int suit) {
  int count = 0;
  for (const CardValue c : cards) {
    count += getSuit(c) == suit ? 1 : 0;
  }
  return count;
}

TEST(IsomorphismTest, StartsInactive) {
  const Isomorphism isomorphism;
  EXPECT_FALSE(isomorphism.isActive());
}

TEST(IsomorphismTest, MonotoneFlopMergesTheThreeOtherSuits) {
  Isomorphism iso;
  iso.compute(spot({card(ACE, HEARTS), card(KING, HEARTS), card(QUEEN, HEARTS)}));
  EXPECT_TRUE(iso.isActive());
  for (int rank = TWO; rank <= ACE; ++rank) {
    EXPECT_EQ(iso.getIsomorphicCard(false, card(rank, DIAMONDS), NUM_OF_CARDS), card(rank, CLUBS));
    EXPECT_EQ(iso.getIsomorphicCard(false, card(rank, SPADES), NUM_OF_CARDS), card(rank, CLUBS));
    EXPECT_EQ(iso.getIsomorphicCard(false, card(rank, CLUBS), NUM_OF_CARDS), card(rank, CLUBS));
    EXPECT_EQ(iso.getIsomorphicCard(false, card(rank, HEARTS), NUM_OF_CARDS), card(rank, HEARTS));
  }
  const auto& turns = iso.getDealCards(false, NUM_OF_CARDS);
  // 23 turns: the 13 clubs that stand for all three empty suits, plus the 10 hearts not on the
  // board.
  EXPECT_THAT(turns, SizeIs(23));
  EXPECT_EQ(countSuit(turns, CLUBS), 13);
  EXPECT_EQ(countSuit(turns, HEARTS), 10);

  const CardValue twoClubs = card(TWO, CLUBS);
  const auto& rivers = iso.getDealCards(true, twoClubs);
  // Below 2c, clubs no longer match the other empty suits. That leaves 12 clubs after the turn, 13
  // diamonds standing for diamonds and spades, and the same 10 hearts.
  EXPECT_THAT(rivers, SizeIs(35));
  EXPECT_EQ(countSuit(rivers, CLUBS), 12);
  EXPECT_EQ(countSuit(rivers, DIAMONDS), 13);
  EXPECT_EQ(countSuit(rivers, HEARTS), 10);
  EXPECT_EQ(iso.getIsomorphicCard(true, card(THREE, SPADES), twoClubs), card(THREE, DIAMONDS));

  // Below the copy turn 2d the river suits are renamed back onto 2c's branch.
  const CardValue twoDiamonds = card(TWO, DIAMONDS);
  EXPECT_EQ(iso.getIsomorphicCard(true, card(THREE, CLUBS), twoDiamonds), card(THREE, DIAMONDS));
  EXPECT_EQ(iso.getIsomorphicCard(true, card(THREE, DIAMONDS), twoDiamonds), card(THREE, CLUBS));
  EXPECT_EQ(iso.getIsomorphicCard(true, card(THREE, SPADES), twoDiamonds), card(THREE, DIAMONDS));
  EXPECT_EQ(iso.getIsomorphicCard(true, card(THREE, HEARTS), twoDiamonds), card(THREE, HEARTS));
}

TEST(IsomorphismTest, TurnDealCardsFollowTheFlopsSuitPattern) {
  struct Case {
    const char* name;
    std::vector<CardValue> flop;
    std::size_t turnDeals;
  };
  // Rainbow: no two suits hold the same ranks, so only the board drops, giving 52 - 3 = 49.
  // Two-tone: spades merges into empty diamonds, giving 52 - 3 - 13 = 36.
  const std::vector<Case> cases = {
      {"rainbow", {card(ACE, HEARTS), card(KING, DIAMONDS), card(TWO, CLUBS)}, 49},
      {"two-tone", {card(ACE, HEARTS), card(KING, HEARTS), card(TWO, CLUBS)}, 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Isomorphism iso;
    iso.compute(spot(c.flop));
    EXPECT_THAT(iso.getDealCards(false, NUM_OF_CARDS), SizeIs(c.turnDeals));
  }

  Isomorphism twoTone;
  twoTone.compute(spot(cases[1].flop));
  // Clubs holds 2c, so the first lower suit matching empty spades is diamonds.
  EXPECT_EQ(twoTone.getIsomorphicCard(false, card(THREE, SPADES), NUM_OF_CARDS),
            card(THREE, DIAMONDS));
}

TEST(IsomorphismTest, AsymmetricRangeKeepsSuitsApart) {
  Weights weights;
  weights.fill(1.0);
  // One IP weight of 0.5 breaks every exchange involving spades, while clubs and diamonds stay
  // interchangeable.
  weights[combinationIndex(card(ACE, SPADES), card(KING, SPADES))] = 0.5;
  Isomorphism iso;
  iso.compute(spot({card(ACE, HEARTS), card(KING, HEARTS), card(QUEEN, HEARTS)}, fullRange(),
                   rangeFromWeights(weights)));
  EXPECT_EQ(iso.getIsomorphicCard(false, card(THREE, SPADES), NUM_OF_CARDS), card(THREE, SPADES));
  EXPECT_EQ(iso.getIsomorphicCard(false, card(THREE, DIAMONDS), NUM_OF_CARDS), card(THREE, CLUBS));
}

TEST(IsomorphismTest, MortonCodeInterleavesFirstIntoEvenBits) {
  EXPECT_EQ(Isomorphism::mortonCode(1, 0), 1U);
  EXPECT_EQ(Isomorphism::mortonCode(0, 1), 2U);
  // For (3, 3), the first value's bits go to positions 0 and 2 and the second value's bits to
  // positions 1 and 3, giving 15.
  EXPECT_EQ(Isomorphism::mortonCode(3, 3), 15U);
  EXPECT_EQ(Isomorphism::mortonCode(0, 3), 10U);
  EXPECT_EQ(Isomorphism::mortonCode(1, 2), 9U);
  EXPECT_EQ(Isomorphism::mortonCode(0xFFFF, 0), 0x55555555U);
}

TEST(IsomorphismTest, SwapListPairsExchangedCombinationsInMortonOrder) {
  const auto suited = [](int suit) { return RangeEntry{card(ACE, suit), card(KING, suit), 1.0F}; };
  // Exchanging diamonds and spades fixes AcKc and AhKh, which are skipped, and pairs positions 1
  // and 2.
  EXPECT_THAT(
      Isomorphism::buildSwapList(DIAMONDS, SPADES,
                                 {suited(CLUBS), suited(DIAMONDS), suited(SPADES), suited(HEARTS)}),
      ElementsAre(SwapPair{1, 2}));

  // Found in the order (0, 3), (1, 2); Morton order puts (1, 2) first.
  const std::vector<RangeEntry> range = {suited(CLUBS),
                                         {card(ACE, CLUBS), card(KING, SPADES), 1.0F},
                                         {card(ACE, HEARTS), card(KING, SPADES), 1.0F},
                                         suited(HEARTS)};
  // The Morton codes are 9 for (1, 2) and 10 for (0, 3). In the last check, AcKc and AcKs would
  // map to AhKh and AhKs, which are both missing.
  EXPECT_THAT(Isomorphism::buildSwapList(CLUBS, HEARTS, range),
              ElementsAre(SwapPair{1, 2}, SwapPair{0, 3}));

  // An entry whose image is missing takes no part.
  EXPECT_THAT(Isomorphism::buildSwapList(CLUBS, HEARTS, {suited(CLUBS), range[1]}), SizeIs(0));
}

// Every pair of a copy card's list must exchange a combination of the
// board-filtered range with its image under the suit renaming.
TEST(IsomorphismTest, SwapListsExchangeImagesInTheFilteredRange) {
  const std::vector<CardValue> flop = {card(ACE, HEARTS), card(KING, HEARTS), card(QUEEN, HEARTS)};
  Isomorphism iso;
  iso.compute(spot(flop));
  std::vector<RangeEntry> filtered;
  for (const RangeEntry& e : fullRange()) {
    if (std::find(flop.begin(), flop.end(), e.card1) == flop.end() &&
        std::find(flop.begin(), flop.end(), e.card2) == flop.end()) {
      filtered.push_back(e);
    }
  }
  // Checks each pair against the suit exchange and requires a non-empty list, so an identity code
  // cannot pass.
  const auto swapsSuits = [&](const SwapList& list, int a, int b) {
    const auto exchange = [&](CardValue c) {
      const int s = getSuit(c);
      return s == a ? card(getRank(c), b) : s == b ? card(getRank(c), a) : c;
    };
    for (const auto& [i, j] : list) {
      if (combinationIndex(exchange(filtered[i].card1), exchange(filtered[i].card2)) !=
          combinationIndex(filtered[j].card1, filtered[j].card2)) {
        return false;
      }
    }
    return !list.empty();
  };
  // Turn 3s is represented by 3c, so its list exchanges clubs and spades.
  EXPECT_TRUE(
      swapsSuits(iso.getSwapList(0, false, card(THREE, SPADES), NUM_OF_CARDS), CLUBS, SPADES));
  // Below the representative turn 2c, river 3s maps to 3d.
  EXPECT_TRUE(swapsSuits(iso.getSwapList(1, true, card(THREE, SPADES), card(TWO, CLUBS)), DIAMONDS,
                         SPADES));
  // Deals below the copy turn 2d: its turn list already renames clubs and
  // diamonds, so the river list only adds what the 2c branch still needs.
  const CardValue twoDiamonds = card(TWO, DIAMONDS);
  EXPECT_TRUE(
      swapsSuits(iso.getDealSwapList(0, true, card(THREE, SPADES), twoDiamonds), DIAMONDS, SPADES));
  // 3c maps to 3d, giving diamonds paired with itself, code 0. 3d is a river of the actual turn
  // suit, so it gets no code at all.
  EXPECT_THAT(iso.getDealSwapList(0, true, card(THREE, CLUBS), twoDiamonds), SizeIs(0));
  EXPECT_THAT(iso.getDealSwapList(0, true, card(THREE, DIAMONDS), twoDiamonds), SizeIs(0));
  // 3c is its own representative, so its turn code stays 0.
  EXPECT_THAT(iso.getSwapList(0, false, card(THREE, CLUBS), NUM_OF_CARDS), SizeIs(0));
}

TEST(IsomorphismTest, TurnBoardMapsRiversAlikeBelowEveryTurn) {
  Isomorphism iso;
  // With four hearts on board, every turn row holds the same river map, so 3s becomes 3c whether
  // the turn is 2h or 3c.
  iso.compute(
      spot({card(ACE, HEARTS), card(KING, HEARTS), card(QUEEN, HEARTS), card(TWO, HEARTS)}));
  for (const CardValue turn : {card(TWO, HEARTS), card(THREE, CLUBS)}) {
    EXPECT_EQ(iso.getIsomorphicCard(true, card(THREE, SPADES), turn), card(THREE, CLUBS));
  }
  EXPECT_EQ(iso.getIsomorphicCard(false, card(THREE, SPADES), NUM_OF_CARDS), card(THREE, SPADES));
  // Rivers below 2h: 13 clubs standing for the three empty suits, plus the 9 hearts off the board.
  EXPECT_THAT(iso.getDealCards(true, card(TWO, HEARTS)), SizeIs(13 + 9));
}

TEST(IsomorphismTest, RiverBoardResetsMapsAndKeepsListsAndActiveFlag) {
  Isomorphism iso;
  iso.compute(spot({card(ACE, HEARTS), card(KING, HEARTS), card(QUEEN, HEARTS)}));
  const SwapList before = iso.getSwapList(0, false, card(THREE, SPADES), NUM_OF_CARDS);
  // The river board returns before touching the lists and the active flag, so the flop's values
  // remain.
  iso.compute(spot({card(ACE, HEARTS), card(KING, HEARTS), card(QUEEN, HEARTS), card(TWO, HEARTS),
                    card(THREE, HEARTS)}));
  EXPECT_TRUE(iso.isActive());
  EXPECT_EQ(iso.getSwapList(0, false, card(THREE, SPADES), NUM_OF_CARDS), before);
  EXPECT_EQ(iso.getIsomorphicCard(false, card(THREE, SPADES), NUM_OF_CARDS), card(THREE, SPADES));
  // Every river row of a river board is filled with its turn card, hence 2c.
  EXPECT_EQ(iso.getIsomorphicCard(true, card(THREE, SPADES), card(TWO, CLUBS)), card(TWO, CLUBS));

  Isomorphism fresh;
  fresh.compute(spot({1, 2, 3, 4, 5}));
  // A fresh object given five cards never reaches the line that sets the active flag.
  EXPECT_FALSE(fresh.isActive());
}

TEST(IsomorphismTest, ReportsInvalidInput) {
  const auto expectThrow = [](auto call, const char* message, auto exceptionTag) {
    using Exception = decltype(exceptionTag);
    try {
      call();
      ADD_FAILURE() << "no exception for " << message;
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), message);
    }
  };
  std::vector<RangeEntry> badRange = fullRange();
  badRange[0].card1 = 0;
  // A range card of 0 fails requireValidCard while the range is filtered, before any board check.
  expectThrow(
      [&] {
        Isomorphism().compute(spot({44, 48, 52}, badRange));
      },
      "Input cards are not valid.", std::invalid_argument(""));
  expectThrow(
      [&] {
        // requireDealtCards rejects a board holding NUM_OF_CARDS before its pattern is read.
        Isomorphism().compute(spot({44, 48, NUM_OF_CARDS}));
      },
      "There must be a flop card to calculate isomorphisms.", std::runtime_error(""));
  expectThrow(
      [&] {
        Isomorphism().compute(spot({44, 48, 52, NUM_OF_CARDS}));
      },
      "There must be a turn card to calculate isomorphisms.", std::runtime_error(""));
  expectThrow(
      [&] {
        // 60 passes the dealt-card check and is caught as beyond 52 when the flop pattern is
        // built.
        Isomorphism().compute(spot({44, 48, 60}));
      },
      "Input cards are not valid.", std::invalid_argument(""));

  const Isomorphism iso;
  // These throw without compute: 0 is not a card, the turn NUM_OF_CARDS fails the river index
  // check, and 53 is out of range. A turn query for 52 passes.
  EXPECT_THROW(iso.getSwapList(0, false, 0, NUM_OF_CARDS), std::out_of_range);
  EXPECT_THROW(iso.getSwapList(1, true, 5, NUM_OF_CARDS), std::out_of_range);
  EXPECT_THROW(iso.getDealSwapList(0, true, 53, 1), std::out_of_range);
  EXPECT_NO_THROW(iso.getDealSwapList(1, false, 52, NUM_OF_CARDS));
}

}  // namespace
}  // namespace Keldor
