#pragma once
// Display expected values of the traverser's decisions, refreshed every tenth
// iteration for the node queries.
//
// The training walk already holds each decision's value per traverser hand:
// the strategy-weighted sum of its child values, counted against the
// opponent's reach. Per unit of the opponent reach the hand can meet (its
// blocker-free reach, see terminal_evaluation.h) and shifted by half the
// street's starting pot and the hand's own bet on the street, it is what the
// hand expects to collect at the end less the chips it still puts in.

#include <span>

#include "keldor/cards/cards.h"
#include "keldor/memory/aligned_dynamic_fixed_array.h"
#include "keldor/training/range_hands.h"
#include "keldor/training/terminal_evaluation.h"
#include "keldor/tree/post_flop_player_action_node.h"

namespace Keldor {

// Writes the display value of every traverser hand of decision `node` into
// `evs` (indexed by range index) from the node's `values`. Opponent hands that
// hold a card of `board` (its undealt slots are NUM_OF_CARDS) are not part of
// the reach, as they are not part of the values. A hand whose node value is
// exactly 0 shows 0, without the offset (it holds a board card, or nothing of
// the opponent's range meets it), and so does a hand without blocker-free
// opponent reach. `evs` and `values` hold one entry per traverser hand and
// `opponentReach` one per opponent hand, or the call is an out-of-range error
// ("Index is out of range.").
void computeNodeEvs(AlignedDynamicFixedArray<float>& evs, const PostFlopPlayerActionNode& node,
                    const AlignedDynamicFixedArray<float>& values, const Board& board,
                    std::span<const RangeHand> traverserHands,
                    std::span<const RangeHand> opponentHands,
                    const AlignedDynamicFixedArray<float>& opponentReach,
                    const TerminalContext& context);

}  // namespace Keldor
