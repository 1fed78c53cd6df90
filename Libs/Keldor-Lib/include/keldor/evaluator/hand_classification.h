#pragma once
// What the made-hand classifier finds for one hand on a board, and what the
// evaluator's showdown of up to ten hands answers.

#include <array>
#include <cstdint>

#include "keldor/evaluator/made_hand_code.h"

namespace Keldor {

struct HandClassification {
  // The codes found, in the order added (general category, refinement, then
  // draws); the slots after codeCount stay 0.
  std::array<std::uint8_t, NUM_OF_MADE_HAND_CODES> codes{};
  // Entry n is 1 when codes[n] was added while the hand's best five were the
  // board's own best five.
  std::array<std::uint8_t, NUM_OF_MADE_HAND_CODES> boardPlays{};
  std::uint8_t codeCount = 0;
};

inline constexpr std::size_t MAX_SHOWDOWN_HANDS = 10;

struct HandStrengthsResult {
  std::array<std::uint8_t, MAX_SHOWDOWN_HANDS> winners{};  // indices of the best hands
  std::uint8_t winnerCount = 0;
  std::array<HandClassification, MAX_SHOWDOWN_HANDS> classifications{};  // by hand index
};

}  // namespace Keldor
