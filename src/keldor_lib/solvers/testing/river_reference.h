#pragma once
// Range-wide figures of a river node worked out the long way, to check the
// engine and the bridge against: every pair of an out-of-position and an
// in-position combination that share no card is played out through the game
// tree with the trained strategies, and weighted by both players' reach.
// Only the host's knowledge is used: card values, the canonical combination
// order, and the node query's per-combination strategies; showdowns are
// settled by an evaluator of its own.

#include <array>
#include <cstdint>
#include <vector>

#include "keldor_engine.h"

namespace keldor::reference {

using Path = std::vector<std::uint64_t>;
using HoleCards = std::array<std::uint8_t, 2>;

// rank 1 deuce .. 13 ace; suit 1 clubs, 2 diamonds, 3 spades, 4 hearts.
constexpr std::uint8_t card(int rank, int suit) {
  return static_cast<std::uint8_t>((rank - 1) * 4 + suit);
}

// The two cards of every combination index, in the canonical order.
const std::vector<HoleCards>& hole_cards();
std::size_t combination_index(std::uint8_t a, std::uint8_t b);

// A comparable strength of the best five of seven cards: larger is stronger.
std::uint32_t showdown_strength(const std::array<std::uint8_t, 7>& cards);

// The game tree below a river node, with the average strategy the node query
// shows at each player node.
struct TreeNode {
  std::int32_t kind = 0;  // 0 player action, 2 terminal
  std::uint64_t player = 0;
  std::vector<std::uint64_t> actionCodes;
  std::vector<std::uint64_t> amounts;
  // Per combination its frequencies (empty outside the acting player's range).
  std::vector<std::vector<double>> strategy;
  std::vector<TreeNode> children;
};

// Every node below `path`, queried from the engine.
TreeNode query_tree(PostFlopGTOSolver* solver, const Path& path = {});

struct RiverSpot {
  std::array<std::uint8_t, 5> board;
  std::uint64_t pot = 0;  // no rake
  std::vector<double> oopRange;
  std::vector<double> ipRange;
};

// The expected value (chips collected from the pot at the end less chips
// still put in) and the showdown equity of the range of the player who acts
// at the end of `path`, over every pair of combinations live together there.
struct RangeValue {
  double ev = 0.0;
  double eq = 0.0;
};
RangeValue range_value(const RiverSpot& spot, const TreeNode& root, const Path& path);

}  // namespace keldor::reference
