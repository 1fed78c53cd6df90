// The node-data parser and the node views' JSON, on small records whose
// aggregates are worked out by hand.

#include "player_actions_node_parser.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "node_views_writer.h"

namespace keldor {
namespace {

constexpr std::size_t OVER_PAIR = 15, PAIR = 14, TOP_PAIR = 16, MIDDLE_PAIR = 17;

// A record of 1326 combinations, all outside the range unless set.
class Record {
 public:
  Record() : hands_(1326), strategies_(1326), values_(1326), categories_(1326) {}

  Record& set(std::size_t i, std::vector<double> strategy, std::array<double, 3> values,
              double weight, double reach_product, const std::vector<std::size_t>& categories) {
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
                 weight,
                 reach_product};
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

// Values {ev, eq, eqr} set against a pot of 16 (ev = 16 x eq x eqr); reach
// products are weight x the opponent's live reach.
// AA: combinations 0 (weight 1, opponent 24) and 1 (weight 0.25, opponent 32)
// active, 2 with an all-zero strategy, 3 outside the range. KK: 6 active, and
// 7 a bluff without equity whose EV still counts in its sets' realisation.
// QQ: 12 active but never reached. JJ: 18 reached, but the opponent holds
// nothing it does not block.
Record hand_worked() {
  Record r;
  r.set(0, {0.25, 0.75}, {15, 0.75, 1.25}, 1.0, 24, {OVER_PAIR})
      .set(1, {1.0, 0.0}, {2, 0.25, 0.5}, 0.25, 8, {OVER_PAIR})
      .set(2, {0.0, 0.0}, {4, 0.5, 0.5}, 0.5, 14, {OVER_PAIR})
      .weight_only(3, 0.25)
      .set(6, {0.5, 0.5}, {-2, 0.25, -0.5}, 0.5, 10, {PAIR})
      .set(7, {1.0, 0.0}, {3, 0, 0}, 0.5, 6, {})
      .set(12, {1.0, 0.0}, {0, 0, 0}, 0.0, 0, {TOP_PAIR})
      .set(18, {0.0, 1.0}, {0, 0, 0}, 0.5, 0, {MIDDLE_PAIR});
  return r;
}

struct Figure {
  const char* name;
  double shown;
  double expected;
};

void expect_figures(std::initializer_list<Figure> figures) {
  for (const Figure& f : figures) {
    EXPECT_DOUBLE_EQ(f.shown, f.expected) << f.name;
  }
}

TEST(NodeParser, CombinationsAreTheEnginesOwn) {
  Record r = hand_worked();
  const PlayerActionsNode node = parse_player_actions_node(r.record());
  ASSERT_EQ(node.canonicalRange.size(), 1326U);
  EXPECT_TRUE(node.canonicalRange[0].active);
  EXPECT_EQ(node.canonicalRange[1].equities.ev, 2.0);
  EXPECT_EQ(node.canonicalRange[1].weight, 0.25);
  EXPECT_FALSE(node.canonicalRange[2].active);
  EXPECT_EQ(node.canonicalRange[2].strategies.size(), 2U);
  EXPECT_TRUE(node.canonicalRange[3].strategies.empty());
  EXPECT_EQ(node.canonicalRange[3].weight, 0.25);
  EXPECT_EQ(node.canonicalRange[3].equities.ev, 0.0);
}

// Frequencies weigh each combination by its own weight; EV and equity by the
// chance of holding it (its reach product); equity realisation is the EV over
// the equity share of the pot. Plain means would give other numbers for every
// aggregate below.
TEST(NodeParser, AggregatesAreRangeWideFigures) {
  Record r = hand_worked();
  const PlayerActionsNode node = parse_player_actions_node(r.record());
  ASSERT_EQ(node.isomorphicRange.size(), 169U);
  const HandEntry& aces = node.isomorphicRange[0];
  const HandEntry& kings = node.isomorphicRange[1];
  const HandEntry& jacks = node.isomorphicRange[3];
  ASSERT_EQ(aces.strategies.size(), 2U);
  ASSERT_EQ(jacks.strategies.size(), 2U);
  ASSERT_EQ(node.strategies.size(), 2U);
  ASSERT_EQ(node.actions.size(), 2U);
  const MadeHandEntry& over_pair = node.madeHands[OVER_PAIR];
  const MadeHandEntry& pair = node.madeHands[PAIR];
  const MadeHandEntry& middle_pair = node.madeHands[MIDDLE_PAIR];
  ASSERT_EQ(over_pair.strategies.size(), 2U);
  ASSERT_EQ(pair.strategies.size(), 2U);
  const double range_weight = 1.0 + 0.25 + 0.5 + 0.25 + 0.5 + 0.5 + 0.0 + 0.5;
  const double node_chance = 24 + 8 + 14 + 10 + 6;
  const double node_equity = (0.75 * 24 + 0.25 * 8 + 0.5 * 14 + 0.25 * 10) / node_chance;
  const double node_ev = (15 * 24 + 2 * 8 + 4 * 14 - 2 * 10 + 3 * 6) / node_chance;
  const double kings_ev = (-2 * 10 + 3 * 6) / 16.0;
  expect_figures({
      // The class weight is still the mean weight of its active combinations.
      {"AA weight", aces.weight, 0.625},
      {"AA check", aces.strategies[0].weight, (0.25 + 0.25) / 1.25},
      {"AA bet", aces.strategies[1].weight, 0.75 / 1.25},
      {"AA ev", aces.equities.ev, (15 * 24 + 2 * 8) / 32.0},
      {"AA eq", aces.equities.eq, (0.75 * 24 + 0.25 * 8) / 32.0},
      {"AA eqr", aces.equities.eqr, 11.75 / (16 * 0.625)},
      {"KK ev", kings.equities.ev, kings_ev},
      {"KK eqr", kings.equities.eqr, kings_ev / (16 * (0.25 * 10 / 16.0))},
      {"JJ bet", jacks.strategies[1].weight, 1.0},
      {"JJ ev", jacks.equities.ev, 0.0},
      {"node combos", node.combos, 3.25},
      {"node check", node.strategies[0].weight, 1.25 / 3.25},
      {"node bet", node.strategies[1].weight, 1.5 / 3.25},
      {"node ev", node.equities.ev, node_ev},
      {"node eq", node.equities.eq, node_equity},
      {"node eqr", node.equities.eqr, node_ev / (16 * node_equity)},
      // The combos taking an action are the node's combos at its frequency.
      {"check combos", node.actions[0].combos, node.strategies[0].weight * node.combos},
      {"bet combos", node.actions[1].combos, node.strategies[1].weight * node.combos},
      {"overpair weight", over_pair.weight, 1.25 / range_weight},
      {"overpair combos", over_pair.combos, 1.25},
      {"overpair check", over_pair.strategies[0].weight, 0.4},
      {"overpair ev", over_pair.equities.ev, 11.75},
      {"overpair eqr", over_pair.equities.eqr, 1.175},
      // Half a combination still shows its hands' own figures.
      {"pair weight", pair.weight, 0.5 / range_weight},
      {"pair ev", pair.equities.ev, -2},
      {"pair eq", pair.equities.eq, 0.25},
      {"pair eqr", pair.equities.eqr, -0.5},
      {"pair bet", pair.strategies[1].weight, 0.5},
      {"middle pair bet", middle_pair.strategies[1].weight, 1.0},
  });
  EXPECT_EQ(node.actions[0].action, 1);
  EXPECT_EQ(node.actions[1].action, 3);
  EXPECT_EQ(node.actions[1].bet, 50U);

  // What cannot be held shows as empty: a class and a category never reached,
  // and the figures of hands the opponent leaves nothing to play against.
  const HandEntry& queens = node.isomorphicRange[2];
  EXPECT_FALSE(queens.active);
  EXPECT_TRUE(queens.strategies.empty());
  EXPECT_FALSE(std::signbit(queens.weight) || std::signbit(queens.equities.ev));
  EXPECT_TRUE(jacks.active);
  EXPECT_EQ(jacks.equities.eq, 0.0);
  for (const std::size_t k : {std::size_t{0}, TOP_PAIR}) {
    const MadeHandEntry& empty = node.madeHands[k];
    EXPECT_TRUE(std::signbit(empty.weight) && std::signbit(empty.combos)) << k;
    EXPECT_TRUE(empty.strategies.empty()) << k;
    EXPECT_TRUE(std::signbit(empty.equities.ev) && std::signbit(empty.equities.eqr)) << k;
  }
  EXPECT_TRUE(std::signbit(middle_pair.equities.ev) && std::signbit(middle_pair.equities.eq));
}

TEST(NodeViews, JsonOfAPlayerNodeAndTheSmallVariants) {
  Record r = hand_worked();
  const std::string text =
      write_node_views({parse_player_actions_node(r.record(1)), ChanceNode{}, TerminalNode{}});
  EXPECT_TRUE(text.starts_with(
      R"([{"playerAction":{"kind":0,"player":1,"playerString":"IP","isomorphicRange":[)"
      R"({"isomorphicHand":0,"canonicalHandIndex":null,"weight":0.625,"strategies":[)"
      R"({"weight":0.4,"equities":{"ev":0.0,"eq":0.0,"eqr":0.0}},)"
      R"({"weight":0.6,"equities":{"ev":0.0,"eq":0.0,"eqr":0.0}}],)"
      R"("equities":{"ev":11.75,"eq":0.625,"eqr":1.175},"active":true},)"))
      << text.substr(0, 400);
  EXPECT_NE(
      text.find(R"({"isomorphicHand":null,"canonicalHandIndex":3,"weight":0.25,)"
                R"("strategies":[],"equities":{"ev":0.0,"eq":0.0,"eqr":0.0},"active":false})"),
      std::string::npos);
  EXPECT_NE(text.find(R"("actions":[{"action":1,"bet":0,"combos":1.25},{"action":3,"bet":50,)"),
            std::string::npos);
  EXPECT_TRUE(text.ends_with(R"("combos":3.25,"stack":0.0}},{"chance":{"kind":1}},)"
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

// A node no weight reaches shows what an empty node shows: numbers, not null.
TEST(NodeViews, NodeWithoutWeightWritesZeros) {
  Record r;
  r.weight_only(0, 1.0).set(1, {1.0, 0.0}, {0, 0, 0}, 0.0, 0.0, {});
  const PlayerActionsNode node = parse_player_actions_node(r.record());
  const std::string text = write_node_views({node});
  EXPECT_NE(text.find(R"("strategies":[],"equities":{"ev":0.0,"eq":0.0,"eqr":0.0},)"
                      R"("madeHands")"),
            std::string::npos)
      << text.substr(text.size() - 400);
  EXPECT_EQ(node.actions[0].combos, 0.0);
  EXPECT_EQ(node.combos, 0.0);
}

}  // namespace
}  // namespace keldor
