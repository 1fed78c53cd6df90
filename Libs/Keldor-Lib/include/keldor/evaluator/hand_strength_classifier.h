#pragma once
// The made-hand classifier: sorts a two-card hand on a flop, turn or river
// board into the made-hand and draw categories of made_hand_code.h, for the
// node query's result views.
//
// A hand gets a list of codes: the general category of its best hand (pair),
// for some categories a refinement (top pair), then its draws. Flop draws look
// at the hole cards and the flop only, turn draws add the turn, and the river
// never counts for draws; a straight draw is dropped once those cards already
// make a straight or better, a flush draw once they make a flush or better.

#include <cstdint>

#include "keldor/cards/cards.h"
#include "keldor/evaluator/hand_classification.h"
#include "keldor/evaluator/two_plus_two_adapter.h"

namespace Keldor {

// handCategory/handIndex are the halves (value >> 12, value & 0xFFF) of the
// rank value of the hand's best five with the board; boardCategory/boardIndex
// those of the board's own best five, which decide the boardPlays flags. The
// board holds the flop in slots 0..2; an absent turn or river is 53 or 0.
HandClassification classifyHandStrength(const TwoPlusTwoAdapter& evaluator,
                                        std::int32_t handCategory, std::int32_t handIndex,
                                        std::int32_t boardCategory, std::int32_t boardIndex,
                                        const HoleCards& hand, const Board& board);

// Refinement of a one-pair hand: OVER_PAIR, TOP_PAIR, MIDDLE_PAIR, BOTTOM_PAIR
// or UNDER_PAIR. A pocket pair between the board's ranks is a middle pair; a
// pair lying on the board is graded by where it sits.
MadeHandCode pairType(const HoleCards& hand, const Board& board);

// Whether a flush hand holds the highest card of the flush suit missing from
// the board. The flush suit is the first to reach three board cards, and only
// the board cards up to that third one are taken as missing from the top.
bool isNutFlush(const HoleCards& hand, const Board& board);

// Whether both of the board's two highest ranks are paired, by the board or
// by a hole card.
bool isTopTwoPair(const HoleCards& hand, const Board& board);

}  // namespace Keldor
