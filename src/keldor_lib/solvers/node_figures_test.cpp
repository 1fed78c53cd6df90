// The range-wide figures the node view shows, against the real engine: on
// river spots trained by the engine, the node totals that the parser makes of
// the engine's records equal the range's expected value and equity worked out
// independently, pair of hands by pair of hands.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine_marshalling.h"
#include "keldor_engine.h"
#include "player_actions_node_parser.h"
#include "starting_params_reader.h"
#include "testing/river_reference.h"

namespace keldor {
namespace {

using reference::card;
using reference::combination_index;
using reference::Path;

std::atomic<int> tables_failed{-1};
std::atomic<bool> finished{false};

void on_tables_done(std::int32_t failed) {
  tables_failed = failed;
}
void on_progress(double, double, bool done) {
  finished = finished || done;
}
void on_solve_error(bool) {
  finished = true;
}
void on_build_error(bool) {}
void on_query_error() {}

bool wait_for(const std::atomic<bool>& flag) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  while (!flag && std::chrono::steady_clock::now() < limit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return flag;
}

// One solver for the whole executable, as the host keeps one.
PostFlopGTOSolver* solver = nullptr;

class EngineEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    auto* evaluator = engine_two_plus_two_adapter_new();
    engine_generate_hand_look_up_table(evaluator, on_tables_done);
    while (tables_failed == -1) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(tables_failed, 0);
    solver =
        engine_solver_new(reinterpret_cast<HandEvaluatorAbstractAdapter*>(evaluator),
                          reinterpret_cast<PRNGAbstractAdapter*>(engine_xoroshiro128_plus_new()));
  }
};
const auto* const environment = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

// Builds the spot and trains it to `target` percent of the pot.
void solve(const IPostFlopStartingParameters& params, double target) {
  const MarshalledStartingParams marshalled(params);
  ASSERT_GT(engine_build_post_flop_tree(solver, marshalled.record(), true, on_build_error), 0U);
  finished = false;
  engine_solve_post_flop(solver, target, on_progress, on_solve_error);
  ASSERT_TRUE(wait_for(finished));
  // The final report comes just before the training thread ends.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

PlayerActionsNode node_view(const Path& path) {
  const NodeHands record =
      engine_get_hands_from_node(solver, path.data(), path.size(), on_query_error);
  PlayerActionsNode view = parse_player_actions_node(record);
  engine_delete_node_hands(record);
  return view;
}

reference::RiverSpot reference_spot(const IPostFlopStartingParameters& params) {
  reference::RiverSpot spot;
  std::copy_n(params.board.begin(), 5, spot.board.begin());
  spot.pot = params.startingPot;
  spot.oopRange = params.oopRange;
  spot.ipRange = params.ipRange;
  return spot;
}

// A river on 2c 7d 9h Js Kc where out of position only checks, holding
// queens (weights 1 and 0.5) that catch bluffs and 4-3 (0.25 each) that
// beats nothing; in position holds aces (1 and 0.5) and 6-5 (1 and 0.5),
// which beat 4-3 only, and may bet the pot. No card is shared between the
// ranges, so every hand of one player meets every hand of the other.
// In equilibrium the aces always bet, 6-5 bluffs half of its weight (a
// third of the bets, the caller's pot odds) and the queens call half the
// time, which leaves a bluff indifferent. So the queens win the pot when 6-5
// checks (0.75 of the 3 in-position weight) and break even otherwise: EV
// 100 x 0.25 = 25 and equity 0.5; 4-3 has EV 0 and equity 0. The range,
// 1.5 of queens in a weight of 2: EV 18.75, equity 0.375, EQR 18.75 / 37.5.
IPostFlopStartingParameters bluff_catcher_spot() {
  IPostFlopStartingParameters params;
  params.startingPot = 100;
  params.effectiveStack = 1000;
  params.targetExploitability = 0.01;
  params.board = {card(1, 1), card(6, 2), card(8, 4), card(10, 3), card(12, 1)};
  params.oopRange.assign(1326, 0.0);
  params.ipRange.assign(1326, 0.0);
  const auto set = [](std::vector<double>& range, std::uint8_t a, std::uint8_t b, double weight) {
    range.at(combination_index(a, b)) = weight;
  };
  set(params.oopRange, card(11, 4), card(11, 2), 1.0);  // Qh Qd
  set(params.oopRange, card(11, 3), card(11, 1), 0.5);  // Qs Qc
  set(params.oopRange, card(3, 4), card(2, 2), 0.25);   // 4h 3d
  set(params.oopRange, card(3, 3), card(2, 1), 0.25);   // 4s 3c
  set(params.ipRange, card(13, 3), card(13, 4), 1.0);   // As Ah
  set(params.ipRange, card(13, 2), card(13, 1), 0.5);   // Ad Ac
  set(params.ipRange, card(5, 3), card(4, 3), 1.0);     // 6s 5s
  set(params.ipRange, card(5, 1), card(4, 4), 0.5);     // 6c 5h
  params.ipRiverBets = {{1.0, PERCENT}};
  return params;
}

TEST(RangeFigures, BluffCatcherRiverShowsTheGameValue) {
  const IPostFlopStartingParameters params = bluff_catcher_spot();
  solve(params, params.targetExploitability);
  const double exploitability = engine_get_exploitability(solver);
  ASSERT_LT(exploitability, 0.05);

  const PlayerActionsNode root = node_view({});
  ASSERT_EQ(root.player, 0U);
  ASSERT_EQ(root.actions.size(), 1U);  // check only
  // The profile's value is within the exploitability (percent of the pot
  // 100) of the game's.
  const double tolerance = 2 * exploitability + 1e-4;
  EXPECT_NEAR(root.equities.ev, 18.75, tolerance);
  EXPECT_NEAR(root.equities.eq, 0.375, 1e-6);
  EXPECT_NEAR(root.equities.eqr, 0.5, tolerance / 37.5);
  EXPECT_EQ(root.combos, 2.0);
  // The queens as a class: a mean of their own, whatever their weights.
  EXPECT_NEAR(root.isomorphicRange[2].equities.ev, 25.0, 2 * tolerance);
  EXPECT_NEAR(root.isomorphicRange[2].equities.eq, 0.5, 1e-6);

  const reference::TreeNode tree = reference::query_tree(solver);
  const reference::RangeValue value = reference::range_value(reference_spot(params), tree, {});
  EXPECT_NEAR(root.equities.ev, value.ev, 1e-4);
  EXPECT_NEAR(root.equities.eq, value.eq, 1e-6);
}

IPostFlopStartingParameters river_spot() {
  std::ifstream file(KELDOR_BRIDGE_TESTDATA "/river_spot.json");
  ReadResult<IPostFlopStartingParameters> params =
      read_starting_params(nlohmann::json::parse(file));
  EXPECT_TRUE(params.ok());
  return std::move(params).value();
}

// Ranges of 100, 75, 50 and 25 % classes: at the root and further down, for
// either player, the node's figures are the range's.
TEST(RangeFigures, RiverNodesShowTheirRangesValueAndEquity) {
  const IPostFlopStartingParameters params = river_spot();
  solve(params, params.targetExploitability);
  const reference::TreeNode tree = reference::query_tree(solver);
  const reference::RiverSpot spot = reference_spot(params);

  const std::uint64_t check = 0;
  const Path checked{check};
  const std::uint64_t bet = 1;
  ASSERT_EQ(tree.actionCodes.at(check), 1U);
  ASSERT_EQ(tree.children.at(check).actionCodes.at(bet), 3U);
  const Path check_bet{check, bet};
  for (const Path& path : {Path{}, checked, check_bet}) {
    SCOPED_TRACE(::testing::PrintToString(path));
    const PlayerActionsNode node = node_view(path);
    const reference::RangeValue value = reference::range_value(spot, tree, path);
    EXPECT_NEAR(node.equities.ev, value.ev, 1e-4);
    EXPECT_NEAR(node.equities.eq, value.eq, 1e-4);
    ASSERT_GT(node.equities.eq, 0.0);
    const auto pot = static_cast<double>(params.startingPot);
    EXPECT_NEAR(node.equities.eqr, value.ev / (pot * value.eq), 1e-4);
  }
}

}  // namespace
}  // namespace keldor
