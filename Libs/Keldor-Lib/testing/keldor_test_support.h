#pragma once
// Helpers that the engine's tests share: checking an exception's message,
// cards by name, and spots described by named fields instead of the 28
// positional values of PostFlopStartingGameState. Test-only and header-only:
// every test executable has this folder on its include path.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "keldor/cards/cards.h"
#include "keldor/tree/post_flop_starting_game_state.h"

namespace Keldor::test {

// Runs `f` and expects it to throw `Exception` whose what() is exactly `message`.
template <typename Exception, typename F>
void expectThrowWithMessage(F&& f, const std::string& message) {
  try {
    f();
    ADD_FAILURE() << "expected an exception with message: " << message;
  } catch (const Exception& e) {
    EXPECT_EQ(e.what(), message);
  }
}

// "Ah" -> 52, "2c" -> 1. A name that is no card throws std::invalid_argument.
inline CardValue card(std::string_view name) {
  constexpr std::string_view RANKS = "23456789TJQKA";
  constexpr std::string_view SUITS = "cdsh";
  if (name.size() != 2) {
    throw std::invalid_argument("bad card name");
  }
  const auto rank = RANKS.find(name[0]);
  const auto suit = SUITS.find(name[1]);
  if (rank == std::string_view::npos || suit == std::string_view::npos) {
    throw std::invalid_argument("bad card name");
  }
  return static_cast<CardValue>(rank * 4 + suit + 1);
}

inline std::vector<CardValue> cards(std::initializer_list<std::string_view> names) {
  std::vector<CardValue> values;
  values.reserve(names.size());
  for (const std::string_view name : names) {
    values.push_back(card(name));
  }
  return values;
}

// Every combination at weight 1, in combination order.
inline std::vector<RangeEntry> fullRange() {
  std::vector<RangeEntry> range;
  range.reserve(NUM_OF_COMBINATIONS);
  for (const HoleCards& hole : HOLE_CARD_COMBINATIONS) {
    range.push_back({hole[0], hole[1], 1.0F});
  }
  return range;
}

// A spot by named fields; a test sets only what it cares about, e.g.
// makeState({.board = cards({"Ah", "Kd", "8h"}), .pot = 40, .stack = 100}).
struct SpotFields {
  std::vector<CardValue> board{};
  std::uint64_t pot = 100;
  std::uint64_t stack = 1000;
  double rake = 0.0;
  double rakeCap = 0.0;
  double allInThreshold = 0.0;
  double mergingThreshold = 0.0;
  std::uint64_t maxNumberOfActions = 0;
  std::vector<RangeEntry> oopRange{};
  std::vector<RangeEntry> ipRange{};
  // The sizes of every street of both players...
  StreetSizes sizes{};
  // ...except those given here, by player (0 out of position, 1 in position)
  // and street (0 flop, 1 turn, 2 river).
  std::array<std::array<std::optional<StreetSizes>, 3>, 2> streetSizes{};

  const StreetSizes& sizesOf(std::size_t player, std::size_t street) const {
    const std::optional<StreetSizes>& own = streetSizes.at(player).at(street);
    return own ? *own : sizes;
  }
};

inline PostFlopStartingGameState makeState(const SpotFields& spot) {
  const StreetSizes& oopFlop = spot.sizesOf(0, 0);
  const StreetSizes& oopTurn = spot.sizesOf(0, 1);
  const StreetSizes& oopRiver = spot.sizesOf(0, 2);
  const StreetSizes& ipFlop = spot.sizesOf(1, 0);
  const StreetSizes& ipTurn = spot.sizesOf(1, 1);
  const StreetSizes& ipRiver = spot.sizesOf(1, 2);
  return {spot.board,
          spot.pot,
          spot.stack,
          spot.rake,
          spot.rakeCap,
          spot.allInThreshold,
          spot.mergingThreshold,
          spot.maxNumberOfActions,
          spot.oopRange,
          spot.ipRange,
          oopFlop.bets,
          oopFlop.raises,
          oopFlop.allIn,
          oopTurn.bets,
          oopTurn.raises,
          oopTurn.allIn,
          oopRiver.bets,
          oopRiver.raises,
          oopRiver.allIn,
          ipFlop.bets,
          ipFlop.raises,
          ipFlop.allIn,
          ipTurn.bets,
          ipTurn.raises,
          ipTurn.allIn,
          ipRiver.bets,
          ipRiver.raises,
          ipRiver.allIn};
}

}  // namespace Keldor::test
