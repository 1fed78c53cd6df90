/*
 * Checks the spot gate and the marshalling against table-driven cases. Each validation case starts
 * from a fresh default_starting_params(), applies one edit and compares validate_starting_params
 * with the expected answer, so no case leaks into the next. The sizing cases pin the multiplier
 * conversion with worked numbers. The marshalling tests build one spot whose fields all hold
 * different values, marshal it, and compare each listed record field, size list and all-in flag
 * with the spot field it must come from.
 */
#include "starting_params_validation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine_marshalling.h"

namespace keldor {
namespace {

using Edit = std::function<void(IPostFlopStartingParameters&)>;

// Takes the board by value and moves it in, so a case can pass a braced list of card numbers
// directly.
void set_board(IPostFlopStartingParameters& p, std::vector<std::uint8_t> board) {
  p.board = std::move(board);
}

// street picks a row, 0 flop, 1 turn, 2 river, as the FLOP, TURN and RIVER constants below name
// them. All four lists of both players on that street are emptied, and offers_a_size finds no size
// above 0 in an empty list.
void clear_street(IPostFlopStartingParameters& p, int street) {
  std::vector<Bet>* lists[3][4] = {
      {&p.oopFlopBets, &p.oopFlopRaises, &p.ipFlopBets, &p.ipFlopRaises},
      {&p.oopTurnBets, &p.oopTurnRaises, &p.ipTurnBets, &p.ipTurnRaises},
      {&p.oopRiverBets, &p.oopRiverRaises, &p.ipRiverBets, &p.ipRiverRaises}};
  for (std::vector<Bet>* list : lists[street]) {
    list->clear();
  }
}

// The cases expect a valid default spot with a five-card board. Clearing its flop and turn lists
// keeps it valid, but clearing its river lists does not, because only streets still to come must
// name a size above 0.
TEST(Validation, AcceptsExactlyTheSpotsThatMayReachTheEngine) {
  constexpr int FLOP = 0, TURN = 1, RIVER = 2;
  const struct {
    const char* name;
    Edit edit;
    bool valid;
  } cases[] = {
      {"defaults", [](auto&) {}, true},
      {"flop board needs every list",
       [](auto& p) {
         // The comma operator runs both edits in order, so the board has three cards before the
         // flop lists are emptied, and the flop check in streets_to_come_offer_sizes then fails.
         set_board(p, {1, 2, 3}), clear_street(p, FLOP);
       },
       false},
      {"flop board with all lists",
       [](auto& p) {
         set_board(p, {1, 2, 3});
       },
       true},
      {"turn board ignores the flop lists",
       [](auto& p) {
         // With four cards the board length is above 3, so the flop lists are never looked at and
         // emptying them changes nothing.
         set_board(p, {1, 2, 3, 4}), clear_street(p, FLOP);
       },
       true},
      {"turn board needs the turn lists",
       [](auto& p) {
         set_board(p, {1, 2, 3, 4}), clear_street(p, TURN);
       },
       false},
      {"river board needs only the river lists",
       [](auto& p) { clear_street(p, FLOP), clear_street(p, TURN); }, true},
      {"river board needs the river lists", [](auto& p) { clear_street(p, RIVER); }, false},
      {"one river list empty", [](auto& p) { p.ipRiverRaises.clear(); }, false},
      {"six cards",
       [](auto& p) {
         // The cases expect boards of six, two and zero cards all to be refused, whatever the
         // lists hold.
         set_board(p, {1, 2, 3, 4, 5, 6});
       },
       false},
      {"two cards",
       [](auto& p) {
         set_board(p, {1, 2});
       },
       false},
      {"no cards", [](auto& p) { set_board(p, {}); }, false},
      {"card 0", [](auto& p) { p.board[1] = 0; }, false},
      {"card 54", [](auto& p) { p.board[1] = 54; }, false},
      {"absent-card value",
       [](auto& p) {
         // Cards 52 and 40 are kept, so the refusal rests on 53 alone.
         set_board(p, {52, 40, 53});
       },
       false},
      {"repeated card",
       [](auto& p) {
         // The same card twice is refused even though each value alone is accepted.
         set_board(p, {52, 52, 40});
       },
       false},
      {"range of 1325", [](auto& p) { p.oopRange.pop_back(); }, false},
      {"range of 1327", [](auto& p) { p.ipRange.push_back(0.0); }, false},
      {"range of zeros", [](auto& p) { p.ipRange.assign(1326, 0.0); }, false},
      {"weight above 1", [](auto& p) { p.oopRange[3] = 1.0000001; }, false},
      {"weight below 0", [](auto& p) { p.oopRange[3] = -0.0001; }, false},
      {"NaN weight", [](auto& p) { p.oopRange[3] = std::nan(""); }, false},
      {"one weight of 1", [](auto& p) { p.oopRange.assign(1326, 0.0), p.oopRange[1325] = 1.0; },
       true},
      {"weights below what a range keeps", [](auto& p) { p.ipRange.assign(1326, 0.0099); }, false},
      {"only hands the board blocks",
       [](auto& p) {
         p.oopRange.assign(1326, 0.0), p.oopRange[0] = 1.0;  // the board holds an ace of hearts
       },
       false},
      {"list of sizes of 0",
       [](auto& p) {
         // Every size is 0, so offers_a_size finds nothing above 0 and the river check fails.
         p.oopRiverBets = {{0, 0}, {0, 0}};
       },
       false},
      {"list with one positive size",
       [](auto& p) {
         // One size above 0 is enough, because offers_a_size uses any_of.
         p.oopRiverBets = {{0, 0}, {0.3, 0}};
       },
       true},
      {"negative size beside a positive one",
       [](auto& p) {
         // The positive size satisfies offers_a_size, so the refusal of -0.5 must come from
         // starting_params_problem.
         p.oopRiverBets = {{-0.5, 0}, {0.3, 0}};
       },
       false},
      {"multiplier past the largest size",
       [](auto& p) {
         // 3005 is above 0 and passes offers_a_size, so the refusal comes from
         // starting_params_problem.
         p.oopRiverBets = {{3005, MULTIPLIER}};
       },
       false},
      {"betType is not looked at",
       [](auto& p) {
         // offers_a_size reads bet.value as it stands. The multiplier rule would turn 0.3 into
         // abs((-70 - 100) / 300), about 0.567, but the validator never applies it.
         p.oopRiverBets = {{0.3, MULTIPLIER}};
       },
       true},
      {"pot 0", [](auto& p) { p.startingPot = 0; }, false},
      {"stack 0", [](auto& p) { p.effectiveStack = 0; }, false},
      {"rake 0", [](auto& p) { p.rake = 0.0; }, true},
      {"rake below 0", [](auto& p) { p.rake = -0.01; }, false},
      {"all-in threshold below 0", [](auto& p) { p.allInThreshold = -0.01; }, false},
      {"merging threshold below 0", [](auto& p) { p.mergingThreshold = -0.01; }, false},
      {"untested fields",
       [](auto& p) {
         // A rake cap of 0, an action limit of 0, a target of 0 and a cleared all-in flag all keep
         // the spot valid.
         p.rakeCap = 0, p.maxNumberOfActions = 0, p.targetExploitability = 0.0;
         p.oopFlopAllIn = false;
       },
       true},
      {"target below 0", [](auto& p) { p.targetExploitability = -1.0; }, false},
  };
  for (const auto& c : cases) {
    IPostFlopStartingParameters params = default_starting_params();
    c.edit(params);
    // The case name follows the assertion, so a failure names its row.
    EXPECT_EQ(validate_starting_params(params), c.valid) << c.name;
  }
}

TEST(Validation, SizesForTheEngine) {
  // Multiplier rows trace abs(((v - 1) * 100 - 100) / 300): 3 gives 100 / 300 = 1/3, 2 gives 0, 5
  // gives 300 / 300 = 1, and 0.5 gives abs(-150 / 300) = 0.5. PERCENT and betType 2 pass through
  // unchanged, and an empty list gives an empty one.
  const struct {
    std::vector<Bet> bets;
    std::vector<double> sizes;
  } cases[] = {
      {{{0.55, PERCENT}, {3, MULTIPLIER}, {0.4, 2}}, {0.55, 1.0 / 3, 0.4}},
      {{{2, MULTIPLIER}, {5, MULTIPLIER}, {0.5, MULTIPLIER}}, {0.0, 1.0, 0.5}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    // The doubles are compared exactly, which holds because 1.0 / 3 and 100.0 / 300.0 round to the
    // same double.
    EXPECT_EQ(bets_to_engine_sizes(c.bets), c.sizes);
  }
}

// Every field of the spot holds a value no other field holds: a record field
// taken from the wrong spot field, or two lists swapped, shows.
IPostFlopStartingParameters spot_of_distinct_values() {
  IPostFlopStartingParameters p;
  // Whole numbers 11 to 18 in declaration order, with a board of 19 to 22, keep each scalar apart
  // from all the others.
  p.startingPot = 11;
  p.effectiveStack = 12;
  p.rake = 0.013;
  p.rakeCap = 14;
  p.allInThreshold = 0.15;
  p.mergingThreshold = 0.16;
  p.maxNumberOfActions = 17;
  p.targetExploitability = 0.18;
  p.board = {19, 20, 21, 22};
  // oop weights run from 0 to 1325 / 4096 (about 0.32) and ip weights from 0.5 to about 0.82, so
  // no weight is in both ranges. Each weight is a multiple of 1/4096, exact in a double.
  for (std::size_t i = 0; i < 1326; ++i) {
    p.oopRange.push_back(static_cast<double>(i) / 4096.0);
    p.ipRange.push_back(0.5 + static_cast<double>(i) / 4096.0);
  }
  // The order of this array decides which list gets how many sizes, so a swapped length field
  // shows too.
  std::vector<Bet>* lists[] = {&p.oopFlopBets,   &p.oopFlopRaises, &p.oopTurnBets,
                               &p.oopTurnRaises, &p.oopRiverBets,  &p.oopRiverRaises,
                               &p.ipFlopBets,    &p.ipFlopRaises,  &p.ipTurnBets,
                               &p.ipTurnRaises,  &p.ipRiverBets,   &p.ipRiverRaises};
  // List k holds k + 1 sizes, all of its own.
  for (std::size_t k = 0; k < std::size(lists); ++k) {
    for (std::size_t j = 0; j <= k; ++j) {
      // For k = 2 (oopTurnBets) this gives 0.3, 0.301 and 0.302. The step of 0.1 between lists
      // outruns j / 1000, which is at most 0.011.
      lists[k]->push_back(
          {static_cast<double>(k + 1) / 10.0 + static_cast<double>(j) / 1000.0, PERCENT});
    }
  }
  // A multiplier reaches the engine as the pot fraction it stands for.
  p.ipTurnRaises.push_back({3.0, MULTIPLIER});
  return p;
}

std::vector<double> sizes_of(const double* sizes, std::uint64_t length) {
  // Copies length doubles starting at sizes. A length of 0 gives an empty vector.
  return {sizes, sizes + length};
}

TEST(Validation, EveryRecordFieldComesFromItsOwnSpotField) {
  const IPostFlopStartingParameters p = spot_of_distinct_values();
  const MarshalledStartingParams marshalled(p);
  const EngineStartingParameters& r = *marshalled.record();
  // Expects the record to point at storage of its own for the oop weights, not at the spot
  // vector's buffer.
  EXPECT_NE(r.oopRange, p.oopRange.data());
  EXPECT_EQ(sizes_of(r.oopRange, 1326), p.oopRange);
  EXPECT_EQ(sizes_of(r.ipRange, 1326), p.ipRange);
  EXPECT_EQ(std::vector<std::uint8_t>(r.board, r.board + r.boardLength), p.board);
  // Record integers are cast to double so one table compares all eight values. 11 to 17 are exact
  // in a double, so nothing is lost.
  const struct {
    const char* name;
    double record;
    double spot;
  } numbers[] = {
      {"startingPot", static_cast<double>(r.startingPot), 11},
      {"effectiveStack", static_cast<double>(r.effectiveStack), 12},
      {"rake", r.rake, 0.013},
      {"rakeCap", static_cast<double>(r.rakeCap), 14},
      {"allInThreshold", r.allInThreshold, 0.15},
      {"mergingThreshold", r.mergingThreshold, 0.16},
      {"maxNumberOfActions", static_cast<double>(r.maxNumberOfActions), 17},
      {"targetExploitability", r.targetExploitability, 0.18},
  };
  for (const auto& n : numbers) {
    EXPECT_EQ(n.record, n.spot) << n.name;
  }
  const struct {
    const char* name;
    std::vector<double> record;
    // spot refers into p, which stays alive through the loop below.
    const std::vector<Bet>& spot;
  } lists[] = {
      {"oopFlopBets", sizes_of(r.oopFlopBets, r.oopFlopBetsLength), p.oopFlopBets},
      {"oopFlopRaises", sizes_of(r.oopFlopRaises, r.oopFlopRaisesLength), p.oopFlopRaises},
      {"oopTurnBets", sizes_of(r.oopTurnBets, r.oopTurnBetsLength), p.oopTurnBets},
      {"oopTurnRaises", sizes_of(r.oopTurnRaises, r.oopTurnRaisesLength), p.oopTurnRaises},
      {"oopRiverBets", sizes_of(r.oopRiverBets, r.oopRiverBetsLength), p.oopRiverBets},
      {"oopRiverRaises", sizes_of(r.oopRiverRaises, r.oopRiverRaisesLength), p.oopRiverRaises},
      {"ipFlopBets", sizes_of(r.ipFlopBets, r.ipFlopBetsLength), p.ipFlopBets},
      {"ipFlopRaises", sizes_of(r.ipFlopRaises, r.ipFlopRaisesLength), p.ipFlopRaises},
      {"ipTurnBets", sizes_of(r.ipTurnBets, r.ipTurnBetsLength), p.ipTurnBets},
      {"ipTurnRaises", sizes_of(r.ipTurnRaises, r.ipTurnRaisesLength), p.ipTurnRaises},
      {"ipRiverBets", sizes_of(r.ipRiverBets, r.ipRiverBetsLength), p.ipRiverBets},
      {"ipRiverRaises", sizes_of(r.ipRiverRaises, r.ipRiverRaisesLength), p.ipRiverRaises},
  };
  for (const auto& list : lists) {
    // Each record list is compared with the conversion itself, so the multiplier in ipTurnRaises
    // must arrive as 1/3.
    EXPECT_EQ(list.record, bets_to_engine_sizes(list.spot)) << list.name;
  }
}

TEST(Validation, EachAllInFlagReachesItsOwnRecordFlag) {
  // Pointers to members let one loop set each flag in turn. This array and the record list built
  // in the loop must name the flags in the same order.
  bool IPostFlopStartingParameters::*const flags[] = {
      &IPostFlopStartingParameters::oopFlopAllIn,  &IPostFlopStartingParameters::oopTurnAllIn,
      &IPostFlopStartingParameters::oopRiverAllIn, &IPostFlopStartingParameters::ipFlopAllIn,
      &IPostFlopStartingParameters::ipTurnAllIn,   &IPostFlopStartingParameters::ipRiverAllIn};
  for (std::size_t set = 0; set < std::size(flags); ++set) {
    IPostFlopStartingParameters p = spot_of_distinct_values();
    // Only one flag is set. The expectation needs the other five to be false, and
    // spot_of_distinct_values never assigns any flag.
    p.*flags[set] = true;
    const MarshalledStartingParams marshalled(p);
    const EngineStartingParameters& r = *marshalled.record();
    const std::vector<std::uint8_t> record = {r.oopFlopAllIn, r.oopTurnAllIn, r.oopRiverAllIn,
                                              r.ipFlopAllIn,  r.ipTurnAllIn,  r.ipRiverAllIn};
    std::vector<std::uint8_t> expected(std::size(flags), 0);
    expected[set] = 1;
    EXPECT_EQ(record, expected) << set;
  }
}

}  // namespace
}  // namespace keldor
