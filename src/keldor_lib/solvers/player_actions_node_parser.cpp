#include "player_actions_node_parser.h"

#include <algorithm>

#include "hand_classes.h"

namespace keldor {

namespace {

constexpr std::size_t NUM_OF_VALUES = 3;

// All four numbers of `from`, each times `factor`, added into `into`.
void add_scaled(StrategyEntry& into, const StrategyEntry& from, double factor) {
  into.weight += from.weight * factor;
  into.equities.ev += from.equities.ev * factor;
  into.equities.eq += from.equities.eq * factor;
  into.equities.eqr += from.equities.eqr * factor;
}

void add(StrategyEntry& into, const StrategyEntry& from) {
  into.weight += from.weight;
  into.equities.ev += from.equities.ev;
  into.equities.eq += from.equities.eq;
  into.equities.eqr += from.equities.eqr;
}

void divide(StrategyEntry& entry, double divisor) {
  entry.weight /= divisor;
  entry.equities.ev /= divisor;
  entry.equities.eq /= divisor;
  entry.equities.eqr /= divisor;
}

void add(Equities& into, const Equities& from) {
  into.ev += from.ev;
  into.eq += from.eq;
  into.eqr += from.eqr;
}

void divide(Equities& equities, double divisor) {
  equities.ev /= divisor;
  equities.eq /= divisor;
  equities.eqr /= divisor;
}

// Adds the entries of `from` into the entries of the same index of `into`.
void add_lists(std::vector<StrategyEntry>& into, const std::vector<StrategyEntry>& from) {
  const std::size_t count = std::min(into.size(), from.size());
  for (std::size_t a = 0; a < count; ++a) {
    add(into[a], from[a]);
  }
}

// A zero accumulator as long as `first`.
std::vector<StrategyEntry> zero_list_like(const std::vector<StrategyEntry>& first) {
  return std::vector<StrategyEntry>(first.size());
}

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

CategoryFlags category_flags(const NodeHand& hand) {
  if (hand.categories == nullptr) {
    return {};
  }
  return {hand.categories, hand.categoriesLength};
}

HandEntry class_entry(const std::vector<HandEntry>& canonical, std::size_t hand_class) {
  HandEntry entry;
  entry.isomorphicHand = static_cast<std::uint8_t>(hand_class);
  const CombinationRun run = combinations_of_class(hand_class);
  std::size_t active = 0;
  for (std::size_t i = run.first; i < run.first + run.count; ++i) {
    const HandEntry& hand = canonical[i];
    if (!hand.active) {
      continue;
    }
    if (active++ == 0) {
      entry.strategies = zero_list_like(hand.strategies);
    }
    add_lists(entry.strategies, hand.strategies);
    entry.weight += hand.weight;
    add(entry.equities, hand.equities);
  }
  if (active > 0) {
    const auto n = static_cast<double>(active);
    for (StrategyEntry& strategy : entry.strategies) {
      divide(strategy, n);
    }
    entry.weight /= n;
    divide(entry.equities, n);
  }
  entry.active = active > 0;
  return entry;
}

// Mean strategy and equities over the combinations that have a strategy; with
// none, the equities are 0 / 0 and written null.
void fill_node_totals(PlayerActionsNode& node) {
  std::size_t with_strategy = 0;
  for (const HandEntry& hand : node.canonicalRange) {
    if (hand.strategies.empty()) {
      continue;
    }
    if (with_strategy++ == 0) {
      node.strategies = zero_list_like(hand.strategies);
    }
    add_lists(node.strategies, hand.strategies);
    add(node.equities, hand.equities);
    node.combos += hand.weight;
  }
  const auto m = static_cast<double>(with_strategy);
  if (with_strategy > 0) {
    for (StrategyEntry& strategy : node.strategies) {
      divide(strategy, m);
    }
  }
  divide(node.equities, m);
}

std::vector<ActionEntry> action_entries(const NodeActions& actions,
                                        const std::vector<HandEntry>& canonical) {
  std::vector<ActionEntry> entries(actions.actionCount);
  for (std::size_t k = 0; k < entries.size(); ++k) {
    ActionEntry& entry = entries[k];
    entry.action =
        actions.actionCodes == nullptr ? 0 : static_cast<std::uint8_t>(actions.actionCodes[k]);
    entry.bet = actions.amounts == nullptr ? 0 : actions.amounts[k];
    for (const HandEntry& hand : canonical) {
      if (k < hand.strategies.size()) {
        entry.combos += hand.strategies[k].weight * hand.weight;
      }
    }
  }
  return entries;
}

}  // namespace

void weighted_action_averages(MadeHandEntry& entry, const std::vector<HandEntry>& canonical,
                              const std::vector<std::size_t>& selected, double divisor) {
  entry.strategies.clear();
  if (selected.empty()) {
    return;
  }
  const StrategyEntry negative_zero{-0.0, {-0.0, -0.0, -0.0}};
  entry.strategies.assign(canonical[selected.front()].strategies.size(), negative_zero);
  for (std::size_t a = 0; a < entry.strategies.size(); ++a) {
    for (const std::size_t i : selected) {
      if (a < canonical[i].strategies.size()) {
        add_scaled(entry.strategies[a], canonical[i].strategies[a], canonical[i].weight);
      }
    }
    divide(entry.strategies[a], divisor);
  }
}

MadeHandEntry build_made_hand_category(const std::vector<HandEntry>& canonical,
                                       const std::vector<CategoryFlags>& categories,
                                       std::size_t k) {
  std::vector<std::size_t> selected;
  double selected_weight = -0.0;
  double total_weight = -0.0;
  Equities weighted{-0.0, -0.0, -0.0};
  for (std::size_t i = 0; i < canonical.size(); ++i) {
    const HandEntry& hand = canonical[i];
    total_weight += hand.weight;
    if (hand.active && categories[i].size() > k && categories[i][k] != 0) {
      selected.push_back(i);
      selected_weight += hand.weight;
      weighted.ev += hand.equities.ev * hand.weight;
      weighted.eq += hand.equities.eq * hand.weight;
      weighted.eqr += hand.equities.eqr * hand.weight;
    }
  }
  // Below a total weight of 1 the divisor is 1: small categories show sums.
  const double range_divisor = total_weight > 1.0 ? total_weight : 1.0;
  const double category_divisor = selected_weight > 1.0 ? selected_weight : 1.0;
  MadeHandEntry entry;
  entry.weight = selected_weight / range_divisor;
  entry.combos = selected_weight;
  weighted_action_averages(entry, canonical, selected, category_divisor);
  divide(weighted, category_divisor);
  entry.equities = weighted;
  return entry;
}

PlayerActionsNode parse_player_actions_node(const NodeHands& record) {
  PlayerActionsNode node;
  node.kind = 0;
  node.player = static_cast<std::uint32_t>(record.player);
  node.playerString = record.player != 0 ? "IP" : "OOP";
  node.stack = 0.0;
  std::vector<CategoryFlags> categories;
  if (record.hands != nullptr && record.handCount == NUM_OF_COMBINATIONS) {
    node.canonicalRange.reserve(NUM_OF_COMBINATIONS);
    categories.reserve(NUM_OF_COMBINATIONS);
    for (std::uint32_t i = 0; i < NUM_OF_COMBINATIONS; ++i) {
      node.canonicalRange.push_back(combination_entry(record.hands[i], i));
      categories.push_back(category_flags(record.hands[i]));
    }
    node.isomorphicRange.reserve(NUM_OF_HAND_CLASSES);
    for (std::size_t h = 0; h < NUM_OF_HAND_CLASSES; ++h) {
      node.isomorphicRange.push_back(class_entry(node.canonicalRange, h));
    }
    fill_node_totals(node);
    node.actions = action_entries(record.actions, node.canonicalRange);
  }
  for (std::size_t k = 0; k < NUM_OF_MADE_HAND_CATEGORIES; ++k) {
    node.madeHands[k] = build_made_hand_category(node.canonicalRange, categories, k);
  }
  return node;
}

}  // namespace keldor
