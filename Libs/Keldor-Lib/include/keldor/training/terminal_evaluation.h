#pragma once
// Terminal payoffs, over whole ranges at once.
//
// A terminal node turns into one value per traverser hand: the counterfactual
// payoff against the opponent's reach (weighted by the opponent's reach only,
// never by the traverser's own). Card conflicts between a traverser hand and
// opponent hands are removed with per-card reach sums rather than by visiting
// hand pairs: against a set of opponent hands, the blocker-free reach of
// combination {c1, c2} is total - sum[c1] - sum[c2], plus the reach of the
// identical opponent combination when the set holds it (it was taken off
// twice). With the strength lists sorted and linked to each other once per
// tree, a showdown is two linear sweeps over the opponent's list and one over
// the traverser's, with no branch on the data.
//
// Payoffs are counted as if each player owned half the starting pot: a won
// fold pays half the starting pot plus the opponent's chips in, a won showdown
// half the pot, each less the whole rake (the winner takes the pot and the
// rake is taken from it); a lost fold or showdown costs half the starting pot
// plus the loser's chips in. A fold rakes only the pot both players matched,
// as the uncalled part of the last bet goes back to its owner; a raked tie
// costs each player half the rake.

#include <atomic>
#include <cstdint>
#include <span>

#include "keldor/cards/cards.h"
#include "keldor/memory/aligned_dynamic_fixed_array.h"
#include "keldor/training/card_sums.h"
#include "keldor/training/hand_strength_tables.h"

namespace Keldor {

// The betting that leads to a node: what the trainer and the best response
// carry down their recursions and hand to the terminal evaluation.
struct TerminalContext {
  float rake = 0.0F;      // fraction of the pot
  float rakeCap = 0.0F;   // most chips the rake takes from a pot; 0 = no cap
  std::uint64_t pot = 0;  // chips in the pot at the start of the current street
  std::uint64_t oopStreetBet = 0;
  std::uint64_t oopEarlierBets = 0;  // chips put in on earlier streets of the spot
  std::uint64_t ipStreetBet = 0;
  std::uint64_t ipEarlierBets = 0;
  bool traverserFolded = false;
  bool opponentFolded = false;
};

// What one traverser hand gets per unit of opponent reach at a showdown.
struct ShowdownPayoffs {
  float win;
  float lose;
  float tie;
};

// Payoffs of a showdown for a pot of `potTotal` chips (this street's bets
// included). The rake is `rake` x `potTotal`, at most `rakeCap` chips when
// `rakeCap` is above 0: the winner gains half the pot less the rake, the loser
// loses half the pot, and a tie costs each player half the rake.
ShowdownPayoffs showdownPayoffs(std::uint64_t potTotal, float rake, float rakeCap);

// Writes the traverser's (0 out of position, 1 in position) payoff into
// `values` (zero on entry, indexed by range index) for every hand of its
// strength list for the turn and river of `board`; hands that hold a board
// card keep their value. A fold pays out directly (when both flags are set the
// traverser won); otherwise a showdown is evaluated, raked unless `rake` is
// exactly 0. A failure sets `errorFlag` and leaves `values` as they stand.
void evaluateTerminal(std::atomic<bool>& errorFlag, AlignedDynamicFixedArray<float>& values,
                      std::uint64_t traverser, const Board& board,
                      const HandIndexMap& opponentIndexMap,
                      const AlignedDynamicFixedArray<float>& opponentReach,
                      const HandStrengthTables& strengthTables, const TerminalContext& context);

// The payoff of a fold that happened before the river, on the board dealt so
// far. Dealing the rest of the board out changes nothing but rounding: a pair
// of hands that block neither each other nor the board is live on 45 turns
// and 44 rivers, each dealt with chance 1/45 and 1/44, so its weight stays 1.
// Writes `values` for every traverser hand that holds no card of `board`
// (its undealt slots are NUM_OF_CARDS); when the opponent's reach on the
// board is 0 the values keep what they hold.
void evaluateFoldOnBoard(AlignedDynamicFixedArray<float>& values, std::uint64_t traverser,
                         const Board& board, const HandIndexMap& traverserIndexMap,
                         const HandIndexMap& opponentIndexMap,
                         const AlignedDynamicFixedArray<float>& opponentReach,
                         const TerminalContext& context);

// The two terminals of a traverser's decision on the river whose fold and
// call both end the hand: the call's showdown sums the opponent's reach per
// card in the order the fold would, so the fold reuses those sums. Writes
// what evaluateTerminal() writes for each, to the bit.
void evaluateFoldAndShowdown(
    std::atomic<bool>& errorFlag, AlignedDynamicFixedArray<float>& foldValues,
    AlignedDynamicFixedArray<float>& showdownValues, std::uint64_t traverser, const Board& board,
    const HandIndexMap& opponentIndexMap, const AlignedDynamicFixedArray<float>& opponentReach,
    const HandStrengthTables& strengthTables, const TerminalContext& foldContext,
    const TerminalContext& showdownContext);

// Raked showdown: values[e] = tying reach x tie + weaker reach x win +
// stronger reach x lose for every traverser entry e, found through the
// entry's showdown links into `opponentList`. When the opponent's total reach
// is 0 the values keep what they hold. Returns the whole opponent list's
// reach per card, summed in list order (all 0 when the opponent has no
// reach).
CardSums evaluateShowdown(AlignedDynamicFixedArray<float>& values, HandStrengthList traverserList,
                          ShowdownLinksList traverserLinks, HandStrengthList opponentList,
                          CardChainsList opponentChains, const HandIndexMap& opponentIndexMap,
                          const AlignedDynamicFixedArray<float>& opponentReach, float win,
                          float lose, float tie);

// Unraked showdown: ties pay nothing, so only the strictly weaker and strictly
// stronger opponent reach count. Returns what evaluateShowdown() returns.
CardSums evaluateShowdownNoRake(AlignedDynamicFixedArray<float>& values,
                                HandStrengthList traverserList, ShowdownLinksList traverserLinks,
                                HandStrengthList opponentList, CardChainsList opponentChains,
                                const AlignedDynamicFixedArray<float>& opponentReach, float win,
                                float lose);

}  // namespace Keldor
