/*
 * Streams a path's node views into one compact JSON array, root first. Each view becomes a one-key
 * object naming its variant ("playerAction", "chance" or "terminal"), and player nodes are written
 * key by key in the order of their struct fields. The public helpers for hand lists, strategies,
 * equities and made hands are shared by every place that writes those parts. write_node_views
 * reserves an estimated size once, writes everything into a single JsonText and moves the text
 * out.
 */
#include "node_views_writer.h"

namespace keldor {

namespace {

// A present value is written as an unsigned integer; brace-initialising from uint8_t or uint32_t
// widens without narrowing. An absent value is written as null, so the key is always there.
template <typename T>
void write_optional(JsonText& out, const std::optional<T>& value) {
  if (value) {
    out.value(std::uint64_t{*value});
  } else {
    out.null();
  }
}

void write_player_actions_node(JsonText& out, const PlayerActionsNode& node) {
  out.begin_object();
  // Small integer fields are widened to uint64_t because JsonText writes integers only through
  // that overload.
  out.key("kind").value(std::uint64_t{node.kind});
  out.key("player").value(std::uint64_t{node.player});
  out.key("playerString").plain_string(node.playerString);
  // Only the key is written here; the helper that follows writes its value.
  out.key("isomorphicRange");
  write_hand_list(out, node.isomorphicRange);
  out.key("canonicalRange");
  write_hand_list(out, node.canonicalRange);
  out.key("actions").begin_array();
  for (const ActionEntry& action : node.actions) {
    out.begin_object();
    out.key("action").value(std::uint64_t{action.action});
    out.key("bet").value(action.bet);
    out.key("combos").value(action.combos);
    out.end_object();
  }
  out.end_array();
  out.key("strategies");
  write_strategies(out, node.strategies);
  out.key("equities");
  write_equities(out, node.equities);
  out.key("madeHands").begin_object();
  // All 34 categories are written every time, each in its own slot k under MADE_HAND_KEYS[k], even
  // when a category is empty.
  for (std::size_t k = 0; k < NUM_OF_MADE_HAND_CATEGORIES; ++k) {
    out.key(MADE_HAND_KEYS[k]);
    write_made_hand(out, node.madeHands[k]);
  }
  out.end_object();
  out.key("combos").value(node.combos);
  out.key("stack").value(node.stack);
  out.end_object();
}

// Writes, for example, {"chance":{"kind":1}}, which has the same wrapping as a player node.
void write_kind_only(JsonText& out, std::string_view variant, std::uint8_t kind) {
  out.begin_object().key(variant).begin_object();
  out.key("kind").value(std::uint64_t{kind});
  out.end_object().end_object();
}

// The visitor keeps a reference to the caller's JsonText, so every view is appended to the same
// text.
struct ViewWriter {
  JsonText& out;

  void operator()(const PlayerActionsNode& node) const {
    out.begin_object().key("playerAction");
    write_player_actions_node(out, node);
    out.end_object();
  }
  void operator()(const ChanceNode& node) const { write_kind_only(out, "chance", node.kind); }
  void operator()(const TerminalNode& node) const { write_kind_only(out, "terminal", node.kind); }
};

// About 60 bytes per strategy entry and 110 per hand besides; reserving once
// keeps the large replies from being copied while they grow.
std::size_t estimated_size(const std::vector<NodeView>& views) {
  // The 64 bytes cover the outer array. Chance and terminal views add nothing because they are
  // only a few bytes each.
  std::size_t bytes = 64;
  for (const NodeView& view : views) {
    if (const auto* node = std::get_if<PlayerActionsNode>(&view)) {
      const std::size_t hands = node->canonicalRange.size() + node->isomorphicRange.size();
      // For example, 1000 hands and 3 actions estimate 8192 + 1000 × (110 + 180) = 298192 bytes.
      bytes += 8192 + hands * (110 + 60 * node->actions.size());
    }
  }
  return bytes;
}

}  // namespace

void write_equities(JsonText& out, const Equities& equities) {
  out.begin_object();
  out.key("ev").value(equities.ev);
  out.key("eq").value(equities.eq);
  out.key("eqr").value(equities.eqr);
  out.end_object();
}

void write_strategies(JsonText& out, const std::vector<StrategyEntry>& strategies) {
  out.begin_array();
  for (const StrategyEntry& entry : strategies) {
    out.begin_object();
    out.key("weight").value(entry.weight);
    out.key("equities");
    write_equities(out, entry.equities);
    out.end_object();
  }
  out.end_array();
}

void write_hand_list(JsonText& out, const std::vector<HandEntry>& hands) {
  out.begin_array();
  for (const HandEntry& hand : hands) {
    out.begin_object();
    out.key("isomorphicHand");
    write_optional(out, hand.isomorphicHand);
    out.key("canonicalHandIndex");
    write_optional(out, hand.canonicalHandIndex);
    out.key("weight").value(hand.weight);
    out.key("strategies");
    write_strategies(out, hand.strategies);
    out.key("equities");
    write_equities(out, hand.equities);
    out.key("active").value(hand.active);
    out.end_object();
  }
  out.end_array();
}

void write_made_hand(JsonText& out, const MadeHandEntry& entry) {
  out.begin_object();
  out.key("weight").value(entry.weight);
  out.key("combos").value(entry.combos);
  out.key("strategies");
  write_strategies(out, entry.strategies);
  out.key("equities");
  write_equities(out, entry.equities);
  out.end_object();
}

std::string write_node_views(const std::vector<NodeView>& views) {
  JsonText out;
  // Reserving before the first byte is written means the estimate covers the whole reply.
  out.reserve(estimated_size(views));
  out.begin_array();
  for (const NodeView& view : views) {
    std::visit(ViewWriter{out}, view);
  }
  out.end_array();
  // take moves the text out, leaving the local writer's buffer behind.
  return out.take();
}

}  // namespace keldor
