#pragma once
// Helpers shared by the tests of the per-spot hand tables and the terminal
// evaluation: cards by name, spots from a board and two ranges, and the
// hand-rank table, generated once per test executable.

#include <algorithm>
#include <cstdint>
#include <random>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

#include "keldor/cards/cards.h"
#include "keldor/evaluator/two_plus_two_adapter.h"
#include "keldor/tree/post_flop_starting_game_state.h"

namespace Keldor::test {

// "Ah" -> 52, "2c" -> 1.
inline CardValue card(std::string_view name) {
  constexpr std::string_view RANKS = "23456789TJQKA";
  constexpr std::string_view SUITS = "cdsh";
  const auto rank = static_cast<int>(RANKS.find(name[0]));
  const auto suit = static_cast<int>(SUITS.find(name[1]));
  return static_cast<CardValue>(rank * 4 + suit + 1);
}

inline std::vector<CardValue> cards(std::initializer_list<std::string_view> names) {
  std::vector<CardValue> values;
  for (const std::string_view name : names) {
    values.push_back(card(name));
  }
  return values;
}

inline Board boardOf(const std::vector<CardValue>& cards) {
  Board board;
  board.fill(NUM_OF_CARDS);
  for (std::size_t slot = 0; slot < std::min(cards.size(), board.size()); ++slot) {
    board[slot] = cards[slot];
  }
  return board;
}

inline bool holdsAny(std::uint16_t combination, std::span<const CardValue> cards) {
  const HoleCards& hole = HOLE_CARD_COMBINATIONS[combination];
  return std::ranges::any_of(cards, [&](CardValue c) { return c == hole[0] || c == hole[1]; });
}

// Each combination with probability `share`, weights spread over [0.01, 1].
inline std::vector<RangeEntry> randomRange(std::mt19937& random, double share) {
  std::bernoulli_distribution include(share);
  std::uniform_real_distribution<float> weight(0.01F, 1.0F);
  std::vector<RangeEntry> range;
  for (const HoleCards& hole : HOLE_CARD_COMBINATIONS) {
    if (include(random)) {
      range.push_back({hole[0], hole[1], weight(random)});
    }
  }
  return range;
}

inline PostFlopStartingGameState spot(std::vector<CardValue> board, std::vector<RangeEntry> oop,
                                      std::vector<RangeEntry> ip) {
  return {std::move(board),
          40,
          100,
          0.0,
          0.0,
          0.0,
          0.0,
          0,
          std::move(oop),
          std::move(ip),
          {},
          {},
          false,
          {},
          {},
          false,
          {},
          {},
          false,
          {},
          {},
          false,
          {},
          {},
          false,
          {},
          {},
          false};
}

// The evaluator's rank table, once per test executable (about a second). Only
// the identifier and rank-table steps run: the strength lists need nothing
// else, and their tests check the strengths against the evaluator directly.
inline std::span<const std::int32_t> generatedHandRanks() {
  struct Generated {
    TwoPlusTwoAdapter adapter;
    Generated() {
      adapter.generateIds(0, TwoPlusTwoAdapter::ID_COUNT);
      adapter.fillHandRanks(std::max(1U, std::thread::hardware_concurrency()));
    }
  };
  static const Generated generated;
  return {generated.adapter.handRanks(), TwoPlusTwoAdapter::HAND_RANKS_SIZE};
}

// A rank table that was never generated: every walk ends at 0, so every hand
// gets the same strength.
inline std::span<const std::int32_t> zeroHandRanks() {
  static const std::vector<std::int32_t> zeros(2 * TwoPlusTwoAdapter::SLOTS_PER_STATE, 0);
  return zeros;
}

}  // namespace Keldor::test
