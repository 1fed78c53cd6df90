#pragma once
// Helpers shared by the tests of the per-spot hand tables and the terminal
// evaluation: boards, blocked combinations, random ranges, spots from a board
// and two ranges, and the hand-rank table, generated once per test executable.
// Cards by name come from the engine-wide test support.

#include <algorithm>
#include <cstdint>
#include <random>
#include <span>
#include <thread>
#include <utility>
#include <vector>

#include "keldor/cards/cards.h"
#include "keldor/evaluator/two_plus_two_adapter.h"
#include "keldor/tree/post_flop_starting_game_state.h"
#include "keldor_test_support.h"

namespace Keldor::test {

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

// Pot 40, stacks 100, no sizes.
inline PostFlopStartingGameState spot(std::vector<CardValue> board, std::vector<RangeEntry> oop,
                                      std::vector<RangeEntry> ip) {
  return makeState({.board = std::move(board),
                    .pot = 40,
                    .stack = 100,
                    .oopRange = std::move(oop),
                    .ipRange = std::move(ip)});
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
