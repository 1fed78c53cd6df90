#pragma once
// The host's model of what the page draws for the nodes along one path:
// plain values, filled by the node-data parser and written by the node-view
// writer. Field order is the JSON key order.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace keldor {

struct Equities {
  double ev = 0.0;
  double eq = 0.0;
  double eqr = 0.0;
};

struct StrategyEntry {
  // An action's frequency, or an aggregate of frequencies.
  double weight = 0.0;
  Equities equities;
};

// One combination (canonicalHandIndex set) or one hand class (isomorphicHand set).
struct HandEntry {
  std::optional<std::uint8_t> isomorphicHand;
  std::optional<std::uint32_t> canonicalHandIndex;
  double weight = 0.0;
  std::vector<StrategyEntry> strategies;
  Equities equities;
  bool active = false;
};

struct ActionEntry {
  std::uint8_t action = 0;
  std::uint64_t bet = 0;
  // The range weight that takes the action.
  double combos = 0.0;
};

struct MadeHandEntry {
  double weight = 0.0;
  double combos = 0.0;
  std::vector<StrategyEntry> strategies;
  Equities equities;
};

inline constexpr std::size_t NUM_OF_MADE_HAND_CATEGORIES = 34;

// The JSON key of made-hand category k.
inline constexpr std::array<std::string_view, NUM_OF_MADE_HAND_CATEGORIES> MADE_HAND_KEYS = {
    "royalFlush",
    "straightFlush",
    "fourOfAKind",
    "fullHouse",
    "flush",
    "nutFlush",
    "straight",
    "nutStraight",
    "middleStraight",
    "bottomStraight",
    "threeOfAKind",
    "set",
    "twoPair",
    "topTwoPair",
    "pair",
    "overPair",
    "topPair",
    "middlePair",
    "bottomPair",
    "underPair",
    "highCard",
    "aceHigh",
    "flopOesd",
    "turnOesd",
    "flopGutShot",
    "turnGutShot",
    "flopDoubleGutShot",
    "turnDoubleGutShot",
    "flopFlushDraw",
    "turnFlushDraw",
    "ppFlopStraightDraw",
    "ppTurnStraightDraw",
    "ppFlopFlushDraw",
    "ppTurnFlushDraw"};

// Category k in slot k.
using MadeHands = std::array<MadeHandEntry, NUM_OF_MADE_HAND_CATEGORIES>;

struct PlayerActionsNode {
  std::uint8_t kind = 0;
  std::uint32_t player = 0;
  std::string playerString;
  std::vector<HandEntry> isomorphicRange;
  std::vector<HandEntry> canonicalRange;
  std::vector<ActionEntry> actions;
  std::vector<StrategyEntry> strategies;
  Equities equities;
  MadeHands madeHands;
  double combos = 0.0;
  double stack = 0.0;
};

struct ChanceNode {
  std::uint8_t kind = 1;
};

struct TerminalNode {
  std::uint8_t kind = 2;
};

using NodeView = std::variant<PlayerActionsNode, ChanceNode, TerminalNode>;

}  // namespace keldor
