/*
 * For each hole-card combination that is in a player's range and shares no card with the board,
 * sets the flags of every category the strength classifier reports for its hand on the dealt
 * board. The rank value comes from walking the evaluator's table one card at a time. Draw
 * categories are then cleared once a later street is out: flop draws when a turn or river is
 * dealt, turn draws when the river is.
 */
#include "keldor/solver/range_hand_categories.h"

#include <algorithm>
#include <array>

#include "keldor/evaluator/hand_rank_value.h"
#include "keldor/evaluator/hand_strength_classifier.h"

namespace Keldor {

namespace {

// Cleared once the turn or the river is on the board.
constexpr std::array<MadeHandCode, 6> FLOP_DRAWS{
    FLOP_OESD,       FLOP_GUT_SHOT,         FLOP_DOUBLE_GUT_SHOT,
    FLOP_FLUSH_DRAW, PP_FLOP_STRAIGHT_DRAW, PP_FLOP_FLUSH_DRAW};
// Cleared only once the river is on the board.
constexpr std::array<MadeHandCode, 6> TURN_DRAWS{
    TURN_OESD,       TURN_GUT_SHOT,         TURN_DOUBLE_GUT_SHOT,
    TURN_FLUSH_DRAW, PP_TURN_STRAIGHT_DRAW, PP_TURN_FLUSH_DRAW};

// A combination that holds one of the board's cards can't be dealt alongside it.
bool blockedByBoard(const HoleCards& cards, const Board& board) {
  return std::find(board.begin(), board.end(), cards[0]) != board.end() ||
         std::find(board.begin(), board.end(), cards[1]) != board.end();
}

// The rank value of the hole cards with the dealt board, walking the rank
// table one card at a time: seven cards end on the value itself, five or six
// on a state whose slot 0 holds it.
std::int32_t rankValue(const std::int32_t* handRanks, const HoleCards& cards, const Board& board) {
  // Two hole cards, then the three flop cards, each taken as an offset from the current state.
  std::int32_t state = handRanks[TwoPlusTwoAdapter::EMPTY_SET_STATE + cards[0]];
  state = handRanks[state + cards[1]];
  for (std::size_t slot = 0; slot < 3; ++slot) {
    state = handRanks[state + board[slot]];
  }
  // Checked first: with a river present the turn is present too, and the seventh card lands
  // directly on the value.
  if (isCard(board[4])) {
    state = handRanks[state + board[3]];
    return handRanks[state + board[4]];
  }
  if (isCard(board[3])) {
    state = handRanks[state + board[3]];
  }
  return handRanks[state];
}

template <std::size_t N>
void clearFlags(HandCategoryFlags& flags, const std::array<MadeHandCode, N>& codes) {
  for (const MadeHandCode code : codes) {
    flags[code] = 0;
  }
}

}  // namespace

AlignedDynamicFixedArray<HandCategoryFlags> classifyRangeHands(const TwoPlusTwoAdapter& evaluator,
                                                               const HandIndexMap& map,
                                                               const Board& board) {
  AlignedDynamicFixedArray<HandCategoryFlags> flags(NUM_OF_COMBINATIONS);
  const bool turnDealt = isCard(board[3]);
  const bool riverDealt = isCard(board[4]);
  for (std::size_t i = 0; i < NUM_OF_COMBINATIONS; ++i) {
    const HoleCards& cards = HOLE_CARD_COMBINATIONS[i];
    // Combinations out of range or blocked by the board are skipped and get no flag set here.
    if (map[i] == NOT_IN_RANGE || blockedByBoard(cards, board)) {
      continue;
    }
    const std::int32_t value = rankValue(evaluator.handRanks(), cards, board);
    const std::int32_t category = rankValueCategory(value);
    const std::int32_t index = rankValueIndex(value);
    // The same category and index are passed twice.
    const HandClassification classification =
        classifyHandStrength(evaluator, category, index, category, index, cards, board);
    for (std::uint8_t n = 0; n < classification.codeCount; ++n) {
      flags[i][classification.codes[n]] = 1;
    }
    if (turnDealt || riverDealt) {
      clearFlags(flags[i], FLOP_DRAWS);
    }
    if (riverDealt) {
      clearFlags(flags[i], TURN_DRAWS);
    }
  }
  return flags;
}

}  // namespace Keldor
