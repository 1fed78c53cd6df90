#include "starting_params_validation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine_marshalling.h"

namespace keldor {
namespace {

using Edit = std::function<void(IPostFlopStartingParameters&)>;

void set_board(IPostFlopStartingParameters& p, std::vector<std::uint8_t> board) {
  p.board = std::move(board);
}

void clear_street(IPostFlopStartingParameters& p, int street) {
  std::vector<Bet>* lists[3][4] = {
      {&p.oopFlopBets, &p.oopFlopRaises, &p.ipFlopBets, &p.ipFlopRaises},
      {&p.oopTurnBets, &p.oopTurnRaises, &p.ipTurnBets, &p.ipTurnRaises},
      {&p.oopRiverBets, &p.oopRiverRaises, &p.ipRiverBets, &p.ipRiverRaises}};
  for (std::vector<Bet>* list : lists[street]) {
    list->clear();
  }
}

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
      {"absent-card value passes",
       [](auto& p) {
         set_board(p, {52, 40, 53});
       },
       true},
      {"repeated card passes",
       [](auto& p) {
         set_board(p, {52, 52, 40});
       },
       true},
      {"range of 1325", [](auto& p) { p.oopRange.pop_back(); }, false},
      {"range of 1327", [](auto& p) { p.ipRange.push_back(0.0); }, false},
      {"range of zeros", [](auto& p) { p.ipRange.assign(1326, 0.0); }, false},
      {"weight above 1", [](auto& p) { p.oopRange[3] = 1.0000001; }, false},
      {"weight below 0", [](auto& p) { p.oopRange[3] = -0.0001; }, false},
      {"NaN weight", [](auto& p) { p.oopRange[3] = std::nan(""); }, false},
      {"one weight of 1", [](auto& p) { p.oopRange.assign(1326, 0.0), p.oopRange[1325] = 1.0; },
       true},
      {"list without a positive size",
       [](auto& p) {
         p.oopRiverBets = {{0, 0}, {-0.5, 0}};
       },
       false},
      {"list with one positive size",
       [](auto& p) {
         p.oopRiverBets = {{-0.5, 0}, {0.3, 0}};
       },
       true},
      {"betType is not looked at",
       [](auto& p) {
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
         p.rakeCap = 0, p.maxNumberOfActions = 0, p.targetExploitability = -1.0;
         p.oopFlopAllIn = false;
       },
       true},
  };
  for (const auto& c : cases) {
    IPostFlopStartingParameters params = default_starting_params();
    c.edit(params);
    EXPECT_EQ(validate_starting_params(params), c.valid) << c.name;
  }
}

TEST(Validation, SizesForTheEngine) {
  const struct {
    std::vector<Bet> bets;
    std::vector<double> sizes;
  } cases[] = {
      {{{0.55, PERCENT}, {3, MULTIPLIER}, {0.4, 2}}, {0.55, 1.0 / 3, 0.4}},
      {{{2, MULTIPLIER}, {5, MULTIPLIER}, {0.5, MULTIPLIER}}, {0.0, 1.0, 0.5}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bets_to_engine_sizes(c.bets), c.sizes);
  }
}

TEST(Validation, MarshalledRecordPointsAtCopiesOfTheSpot) {
  IPostFlopStartingParameters params = default_starting_params();
  params.ipTurnRaises = {{3, MULTIPLIER}, {0.75, PERCENT}};
  params.oopRiverAllIn = false;
  const MarshalledStartingParams marshalled(params);
  const EngineStartingParameters& r = *marshalled.record();
  EXPECT_NE(r.oopRange, params.oopRange.data());
  EXPECT_EQ(std::vector<double>(r.ipRange, r.ipRange + 1326), params.ipRange);
  EXPECT_EQ(std::vector<std::uint8_t>(r.board, r.board + r.boardLength), params.board);
  EXPECT_EQ(r.startingPot, 25U);
  EXPECT_EQ(r.effectiveStack, 50U);
  EXPECT_EQ(r.allInThreshold, 0.67);
  EXPECT_EQ(r.mergingThreshold, 0.1);
  EXPECT_EQ(r.maxNumberOfActions, 4U);
  EXPECT_EQ(r.targetExploitability, 0.5);
  EXPECT_EQ(std::vector<double>(r.ipTurnRaises, r.ipTurnRaises + r.ipTurnRaisesLength),
            (std::vector<double>{1.0 / 3, 0.75}));
  EXPECT_EQ(r.oopRiverAllIn, 0);
  EXPECT_EQ(r.ipRiverAllIn, 1);
  EXPECT_EQ(r.oopFlopBetsLength, 1U);
  EXPECT_EQ(r.oopFlopBets[0], 0.55);
}

}  // namespace
}  // namespace keldor
