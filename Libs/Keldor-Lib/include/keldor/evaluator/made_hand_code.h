#pragma once
// The 34 made-hand and draw categories of a hand on a board, in the order of
// the result views' keys (royalFlush .. ppTurnFlushDraw). Codes up to ACE_HIGH
// are made hands, the rest draws.

#include <cstdint>

namespace Keldor {

enum MadeHandCode : std::uint8_t {
  ROYAL_FLUSH,
  STRAIGHT_FLUSH,
  FOUR_OF_A_KIND,
  FULL_HOUSE,
  FLUSH,
  NUT_FLUSH,
  STRAIGHT,
  NUT_STRAIGHT,
  MIDDLE_STRAIGHT,
  BOTTOM_STRAIGHT,
  THREE_OF_A_KIND,
  SET,
  TWO_PAIR,
  TOP_TWO_PAIR,
  PAIR,
  OVER_PAIR,
  TOP_PAIR,
  MIDDLE_PAIR,
  BOTTOM_PAIR,
  UNDER_PAIR,
  HIGH_CARD,
  ACE_HIGH,
  FLOP_OESD,
  TURN_OESD,
  FLOP_GUT_SHOT,
  TURN_GUT_SHOT,
  FLOP_DOUBLE_GUT_SHOT,
  TURN_DOUBLE_GUT_SHOT,
  FLOP_FLUSH_DRAW,
  TURN_FLUSH_DRAW,
  PP_FLOP_STRAIGHT_DRAW,
  PP_TURN_STRAIGHT_DRAW,
  PP_FLOP_FLUSH_DRAW,
  PP_TURN_FLUSH_DRAW,
  NUM_OF_MADE_HAND_CODES
};

}  // namespace Keldor
