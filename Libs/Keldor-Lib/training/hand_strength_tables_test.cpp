/*
 * Tests the per-spot hand tables. buildHandIndexMaps numbers each player's range entries that
 * share no card with the board. computeReachNormaliser sums the weight products of live pairs that
 * share no card. buildHandStrengthTables fills, for each player and each (turn, river) pair, a
 * list sorted by strength, showdown links into the opponent's list and per-card chains. The
 * fixture rebuilds its one tables_ object per test and compares every list, and a sample of links
 * and chains, against brute-force scans of the ranges and lists. The remaining tests check which
 * bad inputs throw invalid_argument and which throw out_of_range.
 */
#include "keldor/training/hand_strength_tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "hand_tables_test_support.h"
#include "keldor/evaluator/hand_rank_value.h"

namespace Keldor {
namespace {

using test::card;
using test::cards;
using test::spot;

// Builds a range entry from two card names, with weight 1 unless one is given.
RangeEntry entry(std::string_view first, std::string_view second, float weight = 1.0F) {
  return {card(first), card(second), weight};
}

// The slot of a named two-card combination in a HandIndexMap, as the tests index it.
std::uint16_t combination(std::string_view first, std::string_view second) {
  return combinationIndex(card(first), card(second));
}

TEST(HandIndexMaps, NumberTheUnblockedEntriesInRangeOrder) {
  // The turn blocks like the flop; positions follow the range list, not the
  // combination order.
  const auto state = spot(cards({"Ah", "Kd", "2c", "7s"}),
                          {entry("Qs", "Qh"), entry("Ah", "Ac"), entry("9c", "8c"),
                           entry("7s", "7d"), entry("5d", "4d"), entry("Kc", "Kh")},
                          {});

  // AhAc meets the flop's Ah and 7s7d meets the turn's 7s, so only four of the six entries get
  // positions.
  const HandIndexMaps maps = buildHandIndexMaps(state);

  // Every combination starts as NOT_IN_RANGE, and the four live entries take 0 to 3 in the order
  // they appear in the list.
  HandIndexMap expectedOop = filledHandIndexMap(NOT_IN_RANGE);
  expectedOop[combination("Qs", "Qh")] = 0;
  expectedOop[combination("9c", "8c")] = 1;
  expectedOop[combination("5d", "4d")] = 2;
  expectedOop[combination("Kc", "Kh")] = 3;
  EXPECT_EQ(maps.oop, expectedOop);
  EXPECT_EQ(maps.ip, filledHandIndexMap(NOT_IN_RANGE));
  // handCount matches the number of numbered combinations: 4 for OOP and 0 for the empty IP range.
  EXPECT_EQ(handCount(maps.oop), 4u);
  EXPECT_EQ(handCount(maps.ip), 0u);
}

// A 0 or a 53 in either slot of either player's entry makes the build throw with this exact
// message; the other cards used lie in 1 to 52.
TEST(HandIndexMaps, RejectCardsOutsideTheDeck) {
  const std::vector<std::tuple<RangeEntry, RangeEntry>> cases{
      {{0, 5, 1.0F}, entry("Qs", "Qh")},
      {{5, 53, 1.0F}, entry("Qs", "Qh")},
      {entry("Qs", "Qh"), {53, 5, 1.0F}},
      {entry("Qs", "Qh"), {5, 0, 1.0F}},
  };
  for (const auto& [oop, ip] : cases) {
    const auto state = spot(cards({"Ah", "Kd", "2c"}), {oop}, {ip});
    EXPECT_THAT([&] { buildHandIndexMaps(state); },
                testing::ThrowsMessage<std::invalid_argument>(
                    testing::StrEq("Input cards are not valid.")));
  }
}

// A sixth board card makes both builders throw out_of_range instead of reading past the board.
TEST(HandIndexMaps, BoardOfMoreThanFiveCardsIsOutOfRange) {
  const auto state =
      spot(cards({"Ah", "Kd", "2c", "3c", "4c", "5c"}), {entry("Qs", "Qh")}, {entry("Js", "Jh")});
  EXPECT_THROW(buildHandIndexMaps(state), std::out_of_range);
  EXPECT_THROW(computeReachNormaliser(state), std::out_of_range);
}

TEST(ReachNormaliser, SumsTheWeightProductsOfLivePairsThatShareNoCard) {
  const std::vector<RangeEntry> oop{entry("Ah", "Ac", 0.5F), entry("Kd", "Kc")};
  const std::vector<RangeEntry> ip{entry("Ah", "Kd", 0.25F), entry("Qs", "Qh", 0.5F),
                                   entry("As", "Ad")};
  // Off the board, AhAc meets QsQh (0.25) and AsAd (0.5); KdKc meets QsQh
  // (0.5) and AsAd (1).
  EXPECT_DOUBLE_EQ(computeReachNormaliser(spot(cards({"2s", "3s", "2c"}), oop, ip)), 2.25);
  // A board holding Ah and Qs kills AhAc and QsQh: only KdKc against AsAd is left.
  EXPECT_DOUBLE_EQ(computeReachNormaliser(spot(cards({"Ah", "Qs", "2c"}), oop, ip)), 1.0);
  // With an empty IP range there are no pairs to sum, so the result is 0 and nothing throws.
  EXPECT_DOUBLE_EQ(computeReachNormaliser(spot(cards({"Ah", "Qs", "2c"}), oop, {})), 0.0);
}

class StrengthListsTest : public testing::Test {
 protected:
  // Every (turn, river) pair of a spot on the turn, checked against the
  // ranges directly.
  void checkEveryPair(const PostFlopStartingGameState& state, std::span<const std::int32_t> ranks,
                      bool checkStrengths) {
    // The maps, board and tables are rebuilt on every call, so each test sees only its own spot.
    const HandIndexMaps maps = buildHandIndexMaps(state);
    const Board board = test::boardOf(state.board());
    buildHandStrengthTables(tables_, board, maps, ranks);
    // Turn and river run over all 52 cards, including flop cards and equal pairs, because those
    // pairs must give empty lists.
    for (CardValue turn = 1; turn <= 52; ++turn) {
      for (CardValue river = 1; river <= 52; ++river) {
        // Only the first three board cards are used, so a spot on the turn is still checked with
        // every (turn, river) pair.
        const std::array<CardValue, 5> fullBoard{board[0], board[1], board[2], turn, river};
        const std::array<CardValue, 3> flop{board[0], board[1], board[2]};
        const bool repeatsACard = turn == river || std::ranges::count(flop, turn) > 0 ||
                                  std::ranges::count(flop, river) > 0;
        // Player 0 reads the OOP map and player 1 reads the IP map, matching the index that
        // tables_.list takes.
        for (const std::uint64_t player : {0, 1}) {
          const HandIndexMap& map = player == 0 ? maps.oop : maps.ip;
          const HandStrengthList list = tables_.list(player, turn, river);
          if (repeatsACard) {
            EXPECT_TRUE(list.empty());
            continue;
          }
          // Membership, range positions and order are checked for every pair, while strengths,
          // links and chains are checked only where turn plus river is a multiple of 11, for
          // example 5 and 6, to keep the run short.
          const bool sampled = (turn + river) % 11 == 0;
          checkList(list, map, fullBoard, checkStrengths && sampled);
          if (sampled) {
            // Links are checked against the opponent's list for the same turn and river.
            checkLinks(list, tables_.links(player, turn, river),
                       tables_.list(1 - player, turn, river));
            checkChains(list, tables_.chains(player, turn, river));
          }
        }
      }
    }
  }

  static void checkList(HandStrengthList list, const HandIndexMap& map,
                        const std::array<CardValue, 5>& fullBoard, bool checkStrengths) {
    // The expected members are the combinations the map numbers that hold no card of the five-card
    // board, kept in combination order.
    std::vector<std::uint16_t> expectedMembers;
    for (std::uint16_t j = 0; j < NUM_OF_COMBINATIONS; ++j) {
      if (map[j] != NOT_IN_RANGE && !test::holdsAny(j, fullBoard)) {
        expectedMembers.push_back(j);
      }
    }
    std::vector<std::uint16_t> members;
    for (std::size_t k = 0; k < list.size(); ++k) {
      const HandStrengthStruct& e = list[k];
      members.push_back(e.handIndex);
      EXPECT_EQ(e.rangeIndex, map[e.handIndex]);
      EXPECT_EQ(e.cards, HOLE_CARD_COMBINATIONS[e.handIndex]);
      // The order is ascending strength compared as unsigned 32-bit values, with equal strengths
      // ordered by ascending handIndex.
      if (k > 0) {
        const auto previous = static_cast<std::uint32_t>(list[k - 1].strength);
        const auto current = static_cast<std::uint32_t>(e.strength);
        EXPECT_TRUE(previous < current ||
                    (previous == current && list[k - 1].handIndex < e.handIndex));
      }
      if (checkStrengths) {
        const HoleCards& hole = HOLE_CARD_COMBINATIONS[e.handIndex];
        const std::array<CardValue, 7> seven{hole[0],      hole[1],      fullBoard[0], fullBoard[1],
                                             fullBoard[2], fullBoard[3], fullBoard[4]};
        // The strength must be the evaluator's seven-card value minus 4096.
        EXPECT_EQ(e.strength, handRankValue(seven) - 4096);
      }
    }
    // The members are sorted only for this comparison; the list's own order was checked above.
    std::ranges::sort(members);
    EXPECT_EQ(members, expectedMembers);
  }

  // Every card chain against a scan of the list: the nearest entry before and
  // after holding the card, and the last one of all.
  static void checkChains(HandStrengthList list, CardChainsList chains) {
    ASSERT_EQ(chains.entries.size(), list.size());
    // Slots count from 1, two per entry, first card before second. For example, entry 3's second
    // card is slot 1 + 6 + 1 = 8. A card the entry doesn't hold gives NO_CARD_SLOT.
    const auto slotHolding = [&](std::size_t entry, CardValue card) -> std::uint16_t {
      const HoleCards& cards = list[entry].cards;
      if (cards[0] == card || cards[1] == card) {
        return static_cast<std::uint16_t>(1 + 2 * entry + (cards[0] == card ? 0 : 1));
      }
      return NO_CARD_SLOT;
    };
    for (std::size_t k = 0; k < list.size(); ++k) {
      for (std::size_t c = 0; c < 2; ++c) {
        const CardValue card = list[k].cards[c];
        std::uint16_t previous = NO_CARD_SLOT;
        std::uint16_t next = NO_CARD_SLOT;
        // One scan per card keeps the last slot seen before k as previous and the first slot seen
        // after k as next.
        for (std::size_t other = 0; other < list.size(); ++other) {
          const std::uint16_t slot = slotHolding(other, card);
          previous = other < k && slot != NO_CARD_SLOT ? slot : previous;
          next = other > k && slot != NO_CARD_SLOT && next == NO_CARD_SLOT ? slot : next;
        }
        EXPECT_EQ(chains.entries[k].previous[c], previous) << k;
        EXPECT_EQ(chains.entries[k].next[c], next) << k;
      }
    }
    // last is indexed by card value from 1 to 52, and it stays NO_CARD_SLOT for a card no entry
    // holds.
    for (CardValue card = 1; card <= 52; ++card) {
      std::uint16_t last = NO_CARD_SLOT;
      for (std::size_t other = 0; other < list.size(); ++other) {
        const std::uint16_t slot = slotHolding(other, card);
        last = slot != NO_CARD_SLOT ? slot : last;
      }
      EXPECT_EQ(chains.last[card], last) << static_cast<int>(card);
    }
  }

  // Every link against a scan of the whole opponent list.
  static void checkLinks(HandStrengthList list, ShowdownLinksList links,
                         HandStrengthList opponent) {
    ASSERT_EQ(links.size(), list.size());
    const auto strength = [](const HandStrengthStruct& e) { return e.strength; };
    for (std::size_t t = 0; t < list.size(); ++t) {
      // Because the opponent list is sorted by strength, these counts are also positions. With
      // opponent strengths 10, 20, 20, 30 and own strength 20, weaker is 1 and notStronger is 3,
      // so entries 0 and 3 are the only weaker and stronger ones.
      std::uint16_t weaker = 0;
      std::uint16_t notStronger = 0;
      std::array<std::uint16_t, 2> weakerSlots{NO_CARD_SLOT, NO_CARD_SLOT};
      std::array<std::uint16_t, 2> strongerSlots{NO_CARD_SLOT, NO_CARD_SLOT};
      const HoleCards& own = HOLE_CARD_COMBINATIONS[list[t].handIndex];
      for (const HandStrengthStruct& other : opponent) {
        weaker += strength(other) < strength(list[t]) ? 1 : 0;
        notStronger += strength(other) <= strength(list[t]) ? 1 : 0;
      }
      for (std::size_t o = 0; o < opponent.size(); ++o) {
        const HoleCards& cards = HOLE_CARD_COMBINATIONS[opponent[o].handIndex];
        for (std::size_t c = 0; c < 2; ++c) {
          for (std::size_t held = 0; held < 2; ++held) {
            const auto slot = static_cast<std::uint16_t>(1 + 2 * o + held);
            // For each own card, this keeps the slot of the last weaker opponent entry that holds
            // that card.
            if (cards[held] == own[c] && o < weaker) {
              weakerSlots[c] = slot;  // the last one wins
            }
            // For each own card, this keeps the slot of the first stronger opponent entry that
            // holds that card.
            if (cards[held] == own[c] && o >= notStronger && strongerSlots[c] == NO_CARD_SLOT) {
              strongerSlots[c] = slot;
            }
          }
        }
      }
      EXPECT_EQ(links[t].weaker, weaker) << t;
      EXPECT_EQ(links[t].notStronger, notStronger) << t;
      EXPECT_EQ(links[t].weakerSlots, weakerSlots) << t;
      EXPECT_EQ(links[t].strongerSlots, strongerSlots) << t;
    }
  }

  // Shared by checkEveryPair and the test bodies; each buildHandStrengthTables call refills it.
  HandStrengthTables tables_;
};

TEST_F(StrengthListsTest, HoldExactlyTheBoardFreeRangeSortedByStrengthForEveryPair) {
  // A spot on the turn still gets the lists of every pair that avoids the flop.
  std::mt19937 random(7);
  // Fixed seeds keep the random ranges, and so any failure, reproducible.
  const auto state = spot(cards({"Ah", "Kd", "7c", "2s"}), test::randomRange(random, 0.5),
                          test::randomRange(random, 0.3));
  checkEveryPair(state, test::generatedHandRanks(), true);
}

TEST_F(StrengthListsTest, NeverGeneratedRankTableMakesEveryHandTieInCombinationOrder) {
  std::mt19937 random(11);
  const auto state = spot(cards({"9h", "8h", "3d"}), test::randomRange(random, 0.4),
                          test::randomRange(random, 0.4));
  // With the zero table every hand ties, so the order must fall back to combination order, and
  // strengths are not compared with the evaluator.
  checkEveryPair(state, test::zeroHandRanks(), false);
  // 2c and Ac avoid the flop, so this pair's list is filled.
  const HandStrengthList list = tables_.list(0, card("2c"), card("Ac"));
  ASSERT_FALSE(list.empty());
  EXPECT_TRUE(
      std::ranges::all_of(list, [&](const auto& e) { return e.strength == list[0].strength; }));
}

TEST_F(StrengthListsTest, RangeBlockedByTheFlopHasNoHandsAndEmptyLists) {
  std::vector<RangeEntry> blocked;
  // Every OOP entry holds Ah, and Ah is on the flop, so the whole OOP range is blocked.
  for (const CardValue other : cards({"Kc", "Qd", "7s", "2h"})) {
    blocked.push_back({card("Ah"), other, 1.0F});
  }
  const auto state = spot(cards({"Ah", "Kd", "7c"}), blocked, {entry("Js", "Th")});
  const HandIndexMaps maps = buildHandIndexMaps(state);
  EXPECT_EQ(handCount(maps.oop), 0u);
  buildHandStrengthTables(tables_, test::boardOf(state.board()), maps, test::zeroHandRanks());
  EXPECT_TRUE(tables_.list(0, card("2c"), card("3c")).empty());
  // Turn 2c and river 3c miss JsTh, so IP keeps its single hand while OOP's list is empty.
  EXPECT_EQ(tables_.list(1, card("2c"), card("3c")).size(), 1u);
}

TEST_F(StrengthListsTest, RejectFlopCardsOutsideTheDeckAndListsOutsideTheTables) {
  // Empty maps are enough, because the cards are rejected before any hand is read.
  const HandIndexMaps maps;
  EXPECT_THAT(
      [&] {
        buildHandStrengthTables(tables_, {card("Ah"), 0, card("7c"), 53, 53}, maps,
                                test::zeroHandRanks());
      },
      testing::ThrowsMessage<std::invalid_argument>(testing::StrEq("Input cards are not valid.")));
  // Player 2, turn 0 and river 53 each fall outside the tables' indices, and each must throw on
  // both list and links.
  const std::vector<std::tuple<std::uint64_t, CardValue, CardValue>> outside{
      {2, 1, 2}, {0, 0, 2}, {1, 1, 53}};
  for (const auto& [player, turn, river] : outside) {
    EXPECT_THROW(tables_.list(player, turn, river), std::out_of_range);
    EXPECT_THROW(tables_.links(player, turn, river), std::out_of_range);
  }
}

}  // namespace
}  // namespace Keldor
