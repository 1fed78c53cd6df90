/*
 * Turns the engine's record of one player node into a PlayerActionsNode. It first builds one entry
 * and one set of facts (categories and reach product) per combination, in index order. Every later
 * step reads those two parallel vectors: class entries, node totals, per-action combos and
 * made-hand categories. Each of these sums through RangeFigures, weighting each combination by its
 * reach product. A record without the full set of combinations leaves the ranges, totals and
 * actions empty, but the made-hand categories are still filled.
 */
#include "player_actions_node_parser.h"

#include "hand_classes.h"
#include "range_figures.h"

namespace keldor {

namespace {

// values carries ev, eq and eqr in that order. A shorter or missing array leaves a combination's
// equities at zero.
constexpr std::size_t NUM_OF_VALUES = 3;

// A combination is active when any of its action frequencies is above zero. A null strategy gives
// no strategies and an inactive entry.
HandEntry combination_entry(const NodeHand& hand, std::uint32_t index) {
  HandEntry entry;
  entry.canonicalHandIndex = index;
  entry.weight = hand.weight;
  if (hand.strategy != nullptr) {
    entry.strategies.reserve(hand.strategyLength);
    for (std::uint64_t a = 0; a < hand.strategyLength; ++a) {
      entry.strategies.push_back({hand.strategy[a], {}});
      entry.active = entry.active || hand.strategy[a] > 0.0;
    }
  }
  if (hand.values != nullptr && hand.valuesLength >= NUM_OF_VALUES) {
    entry.equities = {hand.values[0], hand.values[1], hand.values[2]};
  }
  return entry;
}

CombinationFacts combination_facts(const NodeHand& hand) {
  CombinationFacts facts;
  if (hand.categories != nullptr) {
    // The span views the record's own buffer, so every fact must be used before the record is
    // given back to the engine.
    facts.categories = {hand.categories, hand.categoriesLength};
  }
  facts.reach_product = hand.reachProduct;
  return facts;
}

// A class whose active combinations the player cannot hold at the node is
// shown like one without any.
HandEntry class_entry(const std::vector<HandEntry>& canonical,
                      const std::vector<CombinationFacts>& facts, std::size_t hand_class) {
  HandEntry entry;
  entry.isomorphicHand = static_cast<std::uint8_t>(hand_class);
  const CombinationRun run = combinations_of_class(hand_class);
  RangeFigures figures;
  std::size_t active = 0;
  // A class's combinations form one contiguous run of canonical indices; only the active ones are
  // added and counted.
  for (std::size_t i = run.first; i < run.first + run.count; ++i) {
    if (canonical[i].active) {
      figures.add(canonical[i], facts[i].reach_product);
      ++active;
    }
  }
  if (figures.has_weight()) {
    // The class weight is the figures' weight divided by the number of active combinations, a mean
    // over them rather than a total.
    entry.weight = figures.weight() / static_cast<double>(active);
    entry.strategies = figures.strategies();
    // Zero Equities are passed here, where made-hand categories pass negative zeros.
    entry.equities = figures.equities({});
    entry.active = true;
  }
  return entry;
}

void fill_node_totals(PlayerActionsNode& node, const std::vector<CombinationFacts>& facts) {
  RangeFigures figures;
  for (std::size_t i = 0; i < node.canonicalRange.size(); ++i) {
    // Node totals take every combination the engine gave a strategy, even all-zero ones, unlike
    // classes and categories, which need active combinations.
    if (!node.canonicalRange[i].strategies.empty()) {
      figures.add(node.canonicalRange[i], facts[i].reach_product);
    }
  }
  node.strategies = figures.strategies();
  node.equities = figures.equities({});
  node.combos = figures.weight();
}

std::vector<ActionEntry> action_entries(const NodeActions& actions,
                                        const std::vector<HandEntry>& canonical) {
  // There is one entry per action. Null codes or amounts give 0, and a hand with fewer frequencies
  // than k adds nothing to action k.
  std::vector<ActionEntry> entries(actions.actionCount);
  for (std::size_t k = 0; k < entries.size(); ++k) {
    ActionEntry& entry = entries[k];
    entry.action =
        actions.actionCodes == nullptr ? 0 : static_cast<std::uint8_t>(actions.actionCodes[k]);
    entry.bet = actions.amounts == nullptr ? 0 : actions.amounts[k];
    for (const HandEntry& hand : canonical) {
      if (k < hand.strategies.size()) {
        // For example, a hand of weight 0.5 that takes action k with frequency 0.4 adds 0.2 to
        // that action's combos.
        entry.combos += hand.strategies[k].weight * hand.weight;
      }
    }
  }
  return entries;
}

}  // namespace

MadeHandEntry build_made_hand_category(const std::vector<HandEntry>& canonical,
                                       const std::vector<CombinationFacts>& facts, std::size_t k) {
  const Equities negative_zeros{-0.0, -0.0, -0.0};
  RangeFigures figures;
  double range_weight = 0.0;
  for (std::size_t i = 0; i < canonical.size(); ++i) {
    const HandEntry& hand = canonical[i];
    // range_weight sums every combination's weight, active or not, so the category weight is the
    // category's share of the whole range.
    range_weight += hand.weight;
    const std::span<const std::uint8_t> flags = facts[i].categories;
    // The size check guards against category arrays that are shorter than k or missing.
    if (hand.active && flags.size() > k && flags[k] != 0) {
      figures.add(hand, facts[i].reach_product);
    }
  }
  if (!figures.has_weight()) {
    // A category with no weight comes out with -0.0 in every figure, which the writer prints as
    // -0.0. This also happens when canonical is empty.
    return {-0.0, -0.0, {}, negative_zeros};
  }
  // For example, a category weight of 0.5 in a range weighing 2 gives weight 0.25, with combos
  // 0.5.
  return {figures.weight() / range_weight, figures.weight(), figures.strategies(),
          figures.equities(negative_zeros)};
}

PlayerActionsNode parse_player_actions_node(const NodeHands& record) {
  PlayerActionsNode node;
  node.kind = 0;
  node.player = static_cast<std::uint32_t>(record.player);
  // Player 0 is OOP; any other value is IP.
  node.playerString = record.player != 0 ? "IP" : "OOP";
  node.stack = 0.0;
  std::vector<CombinationFacts> facts;
  // This is the same full-record test the node query makes; anything else leaves the ranges and
  // actions empty.
  if (record.hands != nullptr && record.handCount == NUM_OF_COMBINATIONS) {
    node.canonicalRange.reserve(NUM_OF_COMBINATIONS);
    facts.reserve(NUM_OF_COMBINATIONS);
    for (std::uint32_t i = 0; i < NUM_OF_COMBINATIONS; ++i) {
      node.canonicalRange.push_back(combination_entry(record.hands[i], i));
      facts.push_back(combination_facts(record.hands[i]));
    }
    node.isomorphicRange.reserve(NUM_OF_HAND_CLASSES);
    for (std::size_t h = 0; h < NUM_OF_HAND_CLASSES; ++h) {
      node.isomorphicRange.push_back(class_entry(node.canonicalRange, facts, h));
    }
    fill_node_totals(node, facts);
    node.actions = action_entries(record.actions, node.canonicalRange);
  }
  // This runs even for an incomplete record; with canonical empty, every category gets the
  // negative-zero entry.
  for (std::size_t k = 0; k < NUM_OF_MADE_HAND_CATEGORIES; ++k) {
    node.madeHands[k] = build_made_hand_category(node.canonicalRange, facts, k);
  }
  return node;
}

}  // namespace keldor
