#pragma once
// Straight look-ups of the made-hand classifier, keyed by the set of ranks
// present (suits play no part):
// - how good a made straight is among the straights a board allows (nut,
//   middle or bottom), for every pair of hole-card ranks;
// - what straight draw a set of ranks holds (none, gutshot, open-ended,
//   double gutshot).
// Each question is one array read after building a 14-bit rank mask, so a node
// query can classify all 1,326 combinations of a range on every request.

#include <array>
#include <cstddef>
#include <cstdint>

#include "keldor/cards/cards.h"
#include "keldor/evaluator/made_hand_code.h"
#include "keldor/evaluator/zeroed_array.h"

namespace Keldor {

// Index 1..13 stands for deuce..ace and index 0 for the ace played low; a
// non-zero byte marks a present rank. Every presence array the engine builds
// sets index 0 and index 13 together (aces are counted twice).
using RankPresence = std::array<std::uint8_t, 14>;

// Straight type of a hand that no pair of hole cards could turn into a straight.
inline constexpr std::uint8_t NO_STRAIGHT = NUM_OF_MADE_HAND_CODES;

enum StraightDrawType : std::uint8_t {
  NO_STRAIGHT_DRAW = 0,
  GUTSHOT = 1,     // one rank completes a straight
  OPEN_ENDED = 2,  // two completing ranks five apart, the four between present
  DOUBLE_GUTSHOT = 3
};

class StraightTables {
 public:
  // Rank masks of boards of at most five ranks: ten to ace plus the low ace is 0x3E01.
  static constexpr std::size_t STRAIGHT_TYPE_MASKS = 15'874;
  static constexpr std::size_t HOLE_RANK_PAIRS = 14 * 14;
  static constexpr std::size_t DRAW_TYPE_MASKS = 0xFC00 + 1;

  StraightTables();
  StraightTables(const StraightTables&) = delete;
  StraightTables& operator=(const StraightTables&) = delete;

  // Fills both tables for every rank set they can be asked about and prints
  // the two timing lines.
  void generate();

  // 7, 8 or 9 (nut, middle, bottom straight) or NO_STRAIGHT for a hand with
  // these two hole cards on a board of these ranks.
  std::uint8_t straightType(const RankPresence& board, CardValue card1, CardValue card2) const;

  StraightDrawType straightDrawType(const RankPresence& presence) const;

  static std::uint32_t rankMask(const RankPresence& presence);

  bool ready() const { return ready_ != 0; }

 private:
  void requireReady() const;

  ZeroedArray<std::uint8_t> straightTypes_;  // [mask][hole rank 1][hole rank 2]
  ZeroedArray<std::uint8_t> drawTypes_;      // [mask]
  std::uint8_t ready_ = 0;
};

}  // namespace Keldor
