#pragma once
// The JSON form of the node views: every key always present in field order,
// absent optionals as null, doubles by the page's number rule, compact text.
// The reply for a flop root is a few hundred kilobytes, so it is streamed
// straight into text.

#include <string>
#include <vector>

#include "json_text.h"
#include "node_views.h"

namespace keldor {

// The answer of "get_hands_from_node": one array, root first.
std::string write_node_views(const std::vector<NodeView>& views);

void write_hand_list(JsonText& out, const std::vector<HandEntry>& hands);
void write_strategies(JsonText& out, const std::vector<StrategyEntry>& strategies);
void write_equities(JsonText& out, const Equities& equities);
void write_made_hand(JsonText& out, const MadeHandEntry& entry);

}  // namespace keldor
