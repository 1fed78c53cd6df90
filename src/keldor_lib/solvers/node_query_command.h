#pragma once
// The blocking body of "get_hands_from_node": the views of every node along
// a path, root first.

#include <cstdint>
#include <variant>
#include <vector>

#include "node_views.h"

namespace keldor {

// No path through a real tree is anywhere near this long. A longer one names
// no node, and answering it would cost one engine query and one view per step.
inline constexpr std::size_t MAX_NODE_PATH_LENGTH = 1024;

// Per prefix of `path` (length 0 to its length) the view of the node it
// reaches, or an error text: "Solver is nullptr" without a built tree, "Node
// could not be read" when the engine failed at a node or turned it away. The
// nodes are read as if no other query ran: queries walk one at a time, in the
// order they came.
std::variant<std::vector<NodeView>, std::string> get_hands_from_node_blocking(
    const std::vector<std::uint64_t>& path);

}  // namespace keldor
