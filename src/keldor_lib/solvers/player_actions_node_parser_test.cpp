// The node-data parser and the node views' JSON, on small records whose
// aggregates are worked out by hand.

#include "player_actions_node_parser.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "node_views_writer.h"

namespace keldor {
namespace {

constexpr std::size_t OVER_PAIR = 15, PAIR = 14;

// A record of 1326 combinations, all outside the range unless set.
class Record {
 public:
  Record() : hands_(1326), strategies_(1326), values_(1326), categories_(1326) {}

  Record& set(std::size_t i, std::vector<double> strategy, std::array<double, 3> values,
              double weight, const std::vector<std::size_t>& categories) {
    strategies_[i] = std::move(strategy);
    values_[i] = values;
    categories_[i].fill(0);
    for (const std::size_t k : categories) {
      categories_[i][k] = 1;
    }
    hands_[i] = {strategies_[i].data(),
                 strategies_[i].size(),
                 values_[i].data(),
                 3,
                 categories_[i].data(),
                 34,
                 weight};
    return *this;
  }
  // Weight without strategy, values or categories, as the engine gives it.
  Record& weight_only(std::size_t i, double weight) {
    hands_[i].weight = weight;
    return *this;
  }

  NodeHands record(std::uint64_t player = 0) {
    return NodeHands{hands_.data(), 1326, {codes_.data(), amounts_.data(), 2}, 0, player,
                     nullptr,       0};
  }

 private:
  std::vector<NodeHand> hands_;
  std::vector<std::vector<double>> strategies_;
  std::vector<std::array<double, 3>> values_;
  std::vector<std::array<std::uint8_t, 34>> categories_;
  std::array<std::uint64_t, 2> codes_{1, 0x103};  // check; a bet code with high bits
  std::array<std::uint64_t, 2> amounts_{0, 50};
};

// AA: combination 0 and 1 active, 2 with an all-zero strategy, 3 outside the
// range; KK: combination 6 active.
Record aces_and_kings() {
  Record r;
  r.set(0, {0.25, 0.75}, {10, 0.8, 1.2}, 1.0, {OVER_PAIR})
      .set(1, {1.0, 0.0}, {20, 0.6, 0.9}, 0.2, {OVER_PAIR})
      .set(2, {0.0, 0.0}, {5, 0.5, 0.5}, 0.5, {OVER_PAIR})
      .weight_only(3, 0.3)
      .set(6, {0.5, 0.5}, {-4, 0.4, -0.5}, 0.5, {PAIR});
  return r;
}

TEST(NodeParser, AggregatesCombinationsClassesActionsAndCategories) {
  Record r = aces_and_kings();
  const PlayerActionsNode node = parse_player_actions_node(r.record());

  ASSERT_EQ(node.canonicalRange.size(), 1326U);
  EXPECT_TRUE(node.canonicalRange[0].active);
  EXPECT_FALSE(node.canonicalRange[2].active);
  EXPECT_EQ(node.canonicalRange[2].strategies.size(), 2U);
  EXPECT_TRUE(node.canonicalRange[3].strategies.empty());
  EXPECT_EQ(node.canonicalRange[3].weight, 0.3);
  EXPECT_EQ(node.canonicalRange[3].equities.ev, 0.0);

  // A class is the plain mean of its active combinations, whatever their weights.
  ASSERT_EQ(node.isomorphicRange.size(), 169U);
  const HandEntry& aces = node.isomorphicRange[0];
  EXPECT_EQ(aces.weight, 0.6);
  EXPECT_EQ(aces.equities.ev, 15.0);
  ASSERT_EQ(aces.strategies.size(), 2U);
  EXPECT_EQ(aces.strategies[0].weight, 0.625);
  EXPECT_EQ(aces.strategies[1].weight, 0.375);
  const HandEntry& queens = node.isomorphicRange[2];
  EXPECT_FALSE(queens.active);
  EXPECT_TRUE(queens.strategies.empty());
  EXPECT_FALSE(std::signbit(queens.weight));

  // The node: plain means over the four combinations that have a strategy.
  ASSERT_EQ(node.strategies.size(), 2U);
  EXPECT_EQ(node.strategies[0].weight, (0.25 + 1.0 + 0.0 + 0.5) / 4);
  EXPECT_EQ(node.equities.ev, (10.0 + 20 + 5 - 4) / 4);
  EXPECT_EQ(node.combos, 1.0 + 0.2 + 0.5 + 0.5);
  ASSERT_EQ(node.actions.size(), 2U);
  EXPECT_EQ(node.actions[0].action, 1);
  EXPECT_EQ(node.actions[1].action, 3);
  EXPECT_EQ(node.actions[1].bet, 50U);
  EXPECT_EQ(node.actions[0].combos, 0.25 * 1.0 + 1.0 * 0.2 + 0.0 * 0.5 + 0.5 * 0.5);
  EXPECT_EQ(node.actions[1].combos, 0.75 * 1.0 + 0.0 * 0.2 + 0.0 * 0.5 + 0.5 * 0.5);

  // Over a selected weight of 1.2 a category is a weighted mean ...
  const double range_weight = 1.0 + 0.2 + 0.5 + 0.3 + 0.5;
  const MadeHandEntry& over_pair = node.madeHands[OVER_PAIR];
  EXPECT_EQ(over_pair.combos, 1.2);
  EXPECT_DOUBLE_EQ(over_pair.weight, 1.2 / range_weight);
  EXPECT_DOUBLE_EQ(over_pair.equities.ev, (10 * 1.0 + 20 * 0.2) / 1.2);
  ASSERT_EQ(over_pair.strategies.size(), 2U);
  EXPECT_DOUBLE_EQ(over_pair.strategies[0].weight, (0.25 * 1.0 + 1.0 * 0.2) / 1.2);
  // ... below 1 it is the weighted sum itself.
  const MadeHandEntry& pair = node.madeHands[PAIR];
  EXPECT_EQ(pair.equities.ev, -4 * 0.5);
  EXPECT_EQ(pair.strategies[1].weight, 0.5 * 0.5);
  const MadeHandEntry& royal = node.madeHands[0];
  EXPECT_TRUE(std::signbit(royal.weight) && std::signbit(royal.combos));
  EXPECT_TRUE(royal.strategies.empty());
}

TEST(NodeViews, JsonOfAPlayerNodeAndTheSmallVariants) {
  Record r = aces_and_kings();
  const std::string text =
      write_node_views({parse_player_actions_node(r.record(1)), ChanceNode{}, TerminalNode{}});
  EXPECT_TRUE(text.starts_with(
      R"([{"playerAction":{"kind":0,"player":1,"playerString":"IP","isomorphicRange":[)"
      R"({"isomorphicHand":0,"canonicalHandIndex":null,"weight":0.6,"strategies":[)"
      R"({"weight":0.625,"equities":{"ev":0.0,"eq":0.0,"eqr":0.0}},)"
      R"({"weight":0.375,"equities":{"ev":0.0,"eq":0.0,"eqr":0.0}}],)"
      R"("equities":{"ev":15.0,"eq":0.7,"eqr":1.05},"active":true},)"))
      << text.substr(0, 400);
  EXPECT_NE(
      text.find(R"({"isomorphicHand":null,"canonicalHandIndex":3,"weight":0.3,)"
                R"("strategies":[],"equities":{"ev":0.0,"eq":0.0,"eqr":0.0},"active":false})"),
      std::string::npos);
  EXPECT_NE(text.find(R"("actions":[{"action":1,"bet":0,"combos":0.7},{"action":3,"bet":50,)"),
            std::string::npos);
  EXPECT_TRUE(text.ends_with(R"("combos":2.2,"stack":0.0}},{"chance":{"kind":1}},)"
                             R"({"terminal":{"kind":2}}])"))
      << text.substr(text.size() - 200);
}

TEST(NodeViews, ZeroedRecordIsTheEmptyOopNodeGolden) {
  std::string made_hands;
  for (const std::string_view key : MADE_HAND_KEYS) {
    made_hands += (made_hands.empty() ? "\"" : ",\"") + std::string(key) +
                  R"(":{"weight":-0.0,"combos":-0.0,"strategies":[],)"
                  R"("equities":{"ev":-0.0,"eq":-0.0,"eqr":-0.0}})";
  }
  EXPECT_EQ(write_node_views({parse_player_actions_node(NodeHands{})}),
            R"([{"playerAction":{"kind":0,"player":0,"playerString":"OOP","isomorphicRange":[],)"
            R"("canonicalRange":[],"actions":[],"strategies":[],)"
            R"("equities":{"ev":0.0,"eq":0.0,"eqr":0.0},"madeHands":{)" +
                made_hands + R"(},"combos":0.0,"stack":0.0}}])");
}

TEST(NodeViews, NodeWithoutStrategiesWritesNullEquities) {
  Record r;
  r.weight_only(0, 1.0);
  const PlayerActionsNode node = parse_player_actions_node(r.record());
  const std::string text = write_node_views({node});
  EXPECT_NE(text.find(R"("strategies":[],"equities":{"ev":null,"eq":null,"eqr":null},)"
                      R"("madeHands")"),
            std::string::npos);
  EXPECT_EQ(node.actions[0].combos, 0.0);
  EXPECT_EQ(node.combos, 0.0);
}

}  // namespace
}  // namespace keldor
