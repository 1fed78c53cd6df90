#include "keldor/training/terminal_evaluation.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <exception>
#include <stdexcept>

#include "keldor/training/card_sums.h"

namespace Keldor {
namespace {

// Reach lookup by range index with the contract checked in debug builds.
class ReachReader {
 public:
  explicit ReachReader(const AlignedDynamicFixedArray<float>& reach) : reach_(reach) {}

  float operator[](std::int16_t rangeIndex) const {
    assert(rangeIndex >= 0 && static_cast<std::uint64_t>(rangeIndex) < reach_.count());
    return reach_.data()[rangeIndex];
  }

  // The opponent's reach of the combination a traverser hand holds, 0 when
  // the opponent's range does not hold it. Read without a branch, as whether
  // the ranges share a combination follows no pattern: the reach at range
  // index 0 stands in and is multiplied by 0 (reach is finite).
  float ofCombination(const HandIndexMap& map, std::uint16_t handIndex) const {
    const std::int16_t rangeIndex = map[handIndex];
    const bool held = rangeIndex != NOT_IN_RANGE;
    return (*this)[held ? rangeIndex : std::int16_t{0}] * static_cast<float>(held);
  }

 private:
  const AlignedDynamicFixedArray<float>& reach_;
};

// Whether any range index holds reach. A good share of the terminals a
// traversal meets have none at all on the opponent's side (every hand that
// could be there has left the line), and this check is one vectorised pass over
// the reach row, far cheaper than the sweeps it spares. Reach is never
// negative, so a zero bit pattern is the only way to hold no reach.
bool holdsReach(const AlignedDynamicFixedArray<float>& reach) {
  std::uint32_t bits = 0;
  for (const float r : reach) {
    bits |= std::bit_cast<std::uint32_t>(r);
  }
  return bits != 0;
}

// The whole opponent list's reach per card. Entries without reach are added
// too: adding 0 changes no sum, and skipping them costs a mispredicted branch
// on every few entries. The total runs in a local so that it stays in a
// register: as a member next to the per-card sums it would be stored and
// reloaded after every entry.
CardSums opponentSums(HandStrengthList opponentList, const ReachReader& reach) {
  CardSums sums;
  float total = 0.0F;
  for (const HandStrengthStruct& entry : opponentList) {
    const float entryReach = reach[entry.rangeIndex];
    total += entryReach;
    sums.byCard[entry.cards[0]] += entryReach;
    sums.byCard[entry.cards[1]] += entryReach;
  }
  sums.total = total;
  return sums;
}

// The opponent's reach summed entry by entry in strength order, upwards from
// the weakest or downwards from the strongest, as the traverser's showdown
// links read it: totals[k] is the reach of entries [0, k) (upwards) or
// [k, end) (downwards), and bySlot[slot] the reach of the slot's card up to and
// including the slot's entry. The sums run in the same order as a merge sweep
// would add them, so the values match it to the bit.
struct RunningReach {
  std::array<float, NUM_OF_COMBINATIONS + 1> totals;
  std::array<float, 2 * NUM_OF_COMBINATIONS + 1> bySlot;

  // The summed reach on the link's side that shares no card with the traverser
  // hand; the identical combination ties and is on neither side.
  float blockerFree(std::uint16_t boundary, const std::array<std::uint16_t, 2>& slots) const {
    return totals[boundary] - bySlot[slots[0]] - bySlot[slots[1]];
  }
};

enum class SweepDirection { UPWARDS, DOWNWARDS };

// Left uninitialised but for the slots a sweep writes and the one that reads
// 0. Each entry's card sums continue the sums at the slots its cards chain
// to, the entries before it (upwards) or after it (downwards) that hold
// them: the additions per card are those a running per-card array would make,
// in the same order. The total runs in a local so that it stays in a
// register. Returns the whole list's total.
float sweepReach(RunningReach& sums, HandStrengthList opponentList, CardChainsList chains,
                 const ReachReader& reach, SweepDirection direction) {
  const std::size_t count = opponentList.size();
  const bool upwards = direction == SweepDirection::UPWARDS;
  float total = 0.0F;
  sums.totals[upwards ? 0 : count] = 0.0F;
  sums.bySlot[NO_CARD_SLOT] = 0.0F;
  for (std::size_t step = 0; step < count; ++step) {
    const std::size_t k = upwards ? step : count - 1 - step;
    const float entryReach = reach[opponentList[k].rangeIndex];
    const CardChains& chain = chains.entries[k];
    const std::array<std::uint16_t, 2>& continued = upwards ? chain.previous : chain.next;
    total += entryReach;
    sums.totals[upwards ? k + 1 : k] = total;
    sums.bySlot[1 + 2 * k] = sums.bySlot[continued[0]] + entryReach;
    sums.bySlot[2 + 2 * k] = sums.bySlot[continued[1]] + entryReach;
  }
  return total;
}

// The whole list's sums, read off an upward sweep that ended at `total`.
CardSums wholeSums(const RunningReach& upwards, CardChainsList chains, float total) {
  CardSums whole;
  whole.total = total;
  for (std::size_t card = 0; card < whole.byCard.size(); ++card) {
    whole.byCard[card] = upwards.bySlot[chains.last[card]];
  }
  return whole;
}

float& valueAt(AlignedDynamicFixedArray<float>& values, std::int16_t rangeIndex) {
  assert(rangeIndex >= 0 && static_cast<std::uint64_t>(rangeIndex) < values.count());
  return values.data()[rangeIndex];
}

std::uint64_t potTotal(const TerminalContext& context) {
  return context.pot + context.oopStreetBet + context.ipStreetBet;
}

// The rake a pot of `potTotal` chips pays: `rake` of it, at most `rakeCap`
// chips when `rakeCap` is above 0.
float rakeTaken(std::uint64_t potTotal, float rake, float rakeCap) {
  const float taken = static_cast<float>(potTotal) * rake;
  return rakeCap > 0.0F && taken > rakeCap ? rakeCap : taken;
}

// A fold won pays half the starting pot plus the opponent's chips in, less the
// rake; a fold lost costs half the starting pot plus the traverser's own chips
// in. The raked pot is the one both players matched: the uncalled part of the
// last bet goes back to its owner, unraked.
float foldPayoff(const TerminalContext& context, std::uint64_t traverser) {
  const std::uint64_t oopIn = context.oopEarlierBets + context.oopStreetBet;
  const std::uint64_t ipIn = context.ipEarlierBets + context.ipStreetBet;
  const auto pot = static_cast<double>(potTotal(context));
  const auto traverserIn = static_cast<double>(traverser == 0 ? oopIn : ipIn);
  const auto opponentIn = static_cast<double>(traverser == 0 ? ipIn : oopIn);
  if (context.opponentFolded) {
    const std::uint64_t matchedPot =
        potTotal(context) - (std::max(oopIn, ipIn) - std::min(oopIn, ipIn));
    const double rake = rakeTaken(matchedPot, context.rake, context.rakeCap);
    return static_cast<float>((pot + opponentIn - traverserIn) * 0.5 - rake);
  }
  return static_cast<float>((pot + traverserIn - opponentIn) * -0.5);
}

// Pays `payoff` per unit of blocker-free opponent reach, whatever the
// strengths, from the whole opponent list's sums `opponent`.
void payFold(AlignedDynamicFixedArray<float>& values, HandStrengthList traverserList,
             const HandIndexMap& opponentIndexMap, const ReachReader& reach,
             const CardSums& opponent, float payoff) {
  if (opponent.total == 0.0F) {
    return;
  }
  for (const HandStrengthStruct& entry : traverserList) {
    const float identical = reach.ofCombination(opponentIndexMap, entry.handIndex);
    valueAt(values, entry.rangeIndex) = (opponent.blockerFree(entry.cards) + identical) * payoff;
  }
}

void evaluateFold(AlignedDynamicFixedArray<float>& values, HandStrengthList traverserList,
                  HandStrengthList opponentList, const HandIndexMap& opponentIndexMap,
                  const AlignedDynamicFixedArray<float>& opponentReach, float payoff) {
  if (!holdsReach(opponentReach)) {
    return;
  }
  const ReachReader reach(opponentReach);
  payFold(values, traverserList, opponentIndexMap, reach, opponentSums(opponentList, reach),
          payoff);
}

// The showdown of `context` on the turn and river of `board`; returns the
// whole opponent list's sums, as evaluateShowdown() does.
CardSums evaluateShowdownOnRiver(AlignedDynamicFixedArray<float>& values, std::uint64_t traverser,
                                 const Board& board, const HandIndexMap& opponentIndexMap,
                                 const AlignedDynamicFixedArray<float>& opponentReach,
                                 const HandStrengthTables& strengthTables,
                                 const TerminalContext& context) {
  const HandStrengthList traverserList = strengthTables.list(traverser, board[3], board[4]);
  const HandStrengthList opponentList = strengthTables.list(1 - traverser, board[3], board[4]);
  const ShowdownPayoffs payoffs = showdownPayoffs(potTotal(context), context.rake, context.rakeCap);
  const ShowdownLinksList links = strengthTables.links(traverser, board[3], board[4]);
  const CardChainsList chains = strengthTables.chains(1 - traverser, board[3], board[4]);
  if (context.rake == 0.0F) {
    return evaluateShowdownNoRake(values, traverserList, links, opponentList, chains, opponentReach,
                                  payoffs.win, payoffs.lose);
  }
  return evaluateShowdown(values, traverserList, links, opponentList, chains, opponentIndexMap,
                          opponentReach, payoffs.win, payoffs.lose, payoffs.tie);
}

}  // namespace

void evaluateFoldOnBoard(AlignedDynamicFixedArray<float>& values, std::uint64_t traverser,
                         const Board& board, const HandIndexMap& traverserIndexMap,
                         const HandIndexMap& opponentIndexMap,
                         const AlignedDynamicFixedArray<float>& opponentReach,
                         const TerminalContext& context) {
  const ReachReader reach(opponentReach);
  const BoardCards onBoard = cardsOn(board);
  CardSums opponent;
  for (std::uint16_t handIndex = 0; handIndex < NUM_OF_COMBINATIONS; ++handIndex) {
    const std::int16_t rangeIndex = opponentIndexMap[handIndex];
    const HoleCards& cards = HOLE_CARD_COMBINATIONS[handIndex];
    if (rangeIndex != NOT_IN_RANGE && !holdsBoardCard(onBoard, cards)) {
      opponent.add(cards, reach[rangeIndex]);
    }
  }
  if (opponent.total == 0.0F) {
    return;
  }
  const float payoff = foldPayoff(context, traverser);
  for (std::uint16_t handIndex = 0; handIndex < NUM_OF_COMBINATIONS; ++handIndex) {
    const std::int16_t rangeIndex = traverserIndexMap[handIndex];
    const HoleCards& cards = HOLE_CARD_COMBINATIONS[handIndex];
    if (rangeIndex == NOT_IN_RANGE || holdsBoardCard(onBoard, cards)) {
      continue;
    }
    const float identical = reach.ofCombination(opponentIndexMap, handIndex);
    valueAt(values, rangeIndex) = (opponent.blockerFree(cards) + identical) * payoff;
  }
}

ShowdownPayoffs showdownPayoffs(std::uint64_t potTotal, float rake, float rakeCap) {
  const auto pot = static_cast<float>(potTotal);
  const float rakeOfPot = rakeTaken(potTotal, rake, rakeCap);
  // The winner collects the pot less the rake; the loser loses what it put
  // in; a tie splits the pot less the rake.
  return {pot * 0.5F - rakeOfPot, pot * -0.5F, rakeOfPot * -0.5F};
}

void evaluateTerminal(std::atomic<bool>& errorFlag, AlignedDynamicFixedArray<float>& values,
                      std::uint64_t traverser, const Board& board,
                      const HandIndexMap& opponentIndexMap,
                      const AlignedDynamicFixedArray<float>& opponentReach,
                      const HandStrengthTables& strengthTables, const TerminalContext& context) {
  try {
    if (context.opponentFolded || context.traverserFolded) {
      evaluateFold(values, strengthTables.list(traverser, board[3], board[4]),
                   strengthTables.list(1 - traverser, board[3], board[4]), opponentIndexMap,
                   opponentReach, foldPayoff(context, traverser));
      return;
    }
    evaluateShowdownOnRiver(values, traverser, board, opponentIndexMap, opponentReach,
                            strengthTables, context);
  } catch (const std::exception&) {
    errorFlag.exchange(true);
  }
}

void evaluateFoldAndShowdown(
    std::atomic<bool>& errorFlag, AlignedDynamicFixedArray<float>& foldValues,
    AlignedDynamicFixedArray<float>& showdownValues, std::uint64_t traverser, const Board& board,
    const HandIndexMap& opponentIndexMap, const AlignedDynamicFixedArray<float>& opponentReach,
    const HandStrengthTables& strengthTables, const TerminalContext& foldContext,
    const TerminalContext& showdownContext) {
  try {
    const CardSums opponent =
        evaluateShowdownOnRiver(showdownValues, traverser, board, opponentIndexMap, opponentReach,
                                strengthTables, showdownContext);
    payFold(foldValues, strengthTables.list(traverser, board[3], board[4]), opponentIndexMap,
            ReachReader(opponentReach), opponent, foldPayoff(foldContext, traverser));
  } catch (const std::exception&) {
    errorFlag.exchange(true);
  }
}

CardSums evaluateShowdown(AlignedDynamicFixedArray<float>& values, HandStrengthList traverserList,
                          ShowdownLinksList traverserLinks, HandStrengthList opponentList,
                          CardChainsList opponentChains, const HandIndexMap& opponentIndexMap,
                          const AlignedDynamicFixedArray<float>& opponentReach, float win,
                          float lose, float tie) {
  assert(traverserLinks.size() == traverserList.size());
  if (!holdsReach(opponentReach)) {
    return {};
  }
  const ReachReader reach(opponentReach);
  RunningReach weaker;
  const CardSums full =
      wholeSums(weaker, opponentChains,
                sweepReach(weaker, opponentList, opponentChains, reach, SweepDirection::UPWARDS));
  if (full.total == 0.0F) {
    return full;
  }
  RunningReach stronger;
  sweepReach(stronger, opponentList, opponentChains, reach, SweepDirection::DOWNWARDS);
  for (std::size_t t = 0; t < traverserList.size(); ++t) {
    const HandStrengthStruct& entry = traverserList[t];
    const ShowdownLinks& link = traverserLinks[t];
    const float weakerReach = weaker.blockerFree(link.weaker, link.weakerSlots);
    const float strongerReach = stronger.blockerFree(link.notStronger, link.strongerSlots);
    // The full set's blocker-free reach takes the identical combination off
    // twice; it ties, so the tying reach gets it back once.
    const float tyingReach = (full.blockerFree(entry.cards) - weakerReach - strongerReach) +
                             reach.ofCombination(opponentIndexMap, entry.handIndex);
    valueAt(values, entry.rangeIndex) = tyingReach * tie + weakerReach * win + strongerReach * lose;
  }
  return full;
}

CardSums evaluateShowdownNoRake(AlignedDynamicFixedArray<float>& values,
                                HandStrengthList traverserList, ShowdownLinksList traverserLinks,
                                HandStrengthList opponentList, CardChainsList opponentChains,
                                const AlignedDynamicFixedArray<float>& opponentReach, float win,
                                float lose) {
  assert(traverserLinks.size() == traverserList.size());
  if (!holdsReach(opponentReach)) {
    // What the sweeps below would write: 0 x win + 0 x lose.
    for (const HandStrengthStruct& entry : traverserList) {
      valueAt(values, entry.rangeIndex) = 0.0F;
    }
    return {};
  }
  const ReachReader reach(opponentReach);
  RunningReach weaker;
  RunningReach stronger;
  const CardSums full =
      wholeSums(weaker, opponentChains,
                sweepReach(weaker, opponentList, opponentChains, reach, SweepDirection::UPWARDS));
  sweepReach(stronger, opponentList, opponentChains, reach, SweepDirection::DOWNWARDS);
  for (std::size_t t = 0; t < traverserList.size(); ++t) {
    const ShowdownLinks& link = traverserLinks[t];
    const float winnings = weaker.blockerFree(link.weaker, link.weakerSlots) * win;
    valueAt(values, traverserList[t].rangeIndex) =
        winnings + stronger.blockerFree(link.notStronger, link.strongerSlots) * lose;
  }
  return full;
}

}  // namespace Keldor
