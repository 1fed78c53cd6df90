#include "keldor/training/terminal_evaluation.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <exception>
#include <stdexcept>

namespace Keldor {
namespace {

// Opponent reach per card (index card - 1) and in total, over a set of
// opponent hands; lives on the stack of the evaluating call.
struct CardSums {
  alignas(64) std::array<float, 52> byCard{};
  float total = 0.0F;

  void add(const HoleCards& cards, float reach) {
    total += reach;
    byCard[cards[0] - 1] += reach;
    byCard[cards[1] - 1] += reach;
  }

  void add(std::uint16_t handIndex, float reach) { add(HOLE_CARD_COMBINATIONS[handIndex], reach); }

  // The set's reach that shares no card with combination `handIndex`, except
  // the identical combination itself, which is taken off once too often.
  float blockerFree(std::uint16_t handIndex) const {
    const HoleCards& cards = HOLE_CARD_COMBINATIONS[handIndex];
    return total - byCard[cards[0] - 1] - byCard[cards[1] - 1];
  }
};

// An opponent entry that holds reach, with its cards at hand: the showdown
// sweeps read these contiguously instead of gathering reach and cards per
// entry. Entries without reach are left out, as adding 0 to a sum of
// non-negative reach changes nothing.
struct LiveOpponent {
  float reach;
  std::int32_t strength;
  HoleCards cards;
};

// Room for every entry of one opponent list; left uninitialised, as the
// compaction writes each slot before it is read.
using LiveOpponentBuffer = std::array<LiveOpponent, NUM_OF_COMBINATIONS>;

// Reach lookup by range index with the contract checked in debug builds.
class ReachReader {
 public:
  explicit ReachReader(const AlignedDynamicFixedArray<float>& reach) : reach_(reach) {}

  float operator[](std::int16_t rangeIndex) const {
    assert(rangeIndex >= 0 && static_cast<std::uint64_t>(rangeIndex) < reach_.count());
    return reach_.data()[rangeIndex];
  }

  // The opponent's reach of the combination a traverser hand holds, 0 when
  // the opponent's range does not hold it.
  float ofCombination(const HandIndexMap& map, std::uint16_t handIndex) const {
    const std::int16_t rangeIndex = map[handIndex];
    return rangeIndex == NOT_IN_RANGE ? 0.0F : (*this)[rangeIndex];
  }

 private:
  const AlignedDynamicFixedArray<float>& reach_;
};

// The opponent list's entries with non-zero reach, in list order. Every entry
// is written and only the live ones advance the count, so the loop has no
// branch on the reach.
std::span<const LiveOpponent> liveOpponents(LiveOpponentBuffer& buffer,
                                            HandStrengthList opponentList,
                                            const ReachReader& reach) {
  std::size_t count = 0;
  for (const HandStrengthStruct& entry : opponentList) {
    const float entryReach = reach[entry.rangeIndex];
    buffer[count] = {entryReach, entry.strength, HOLE_CARD_COMBINATIONS[entry.handIndex]};
    count += entryReach != 0.0F ? 1 : 0;
  }
  return {buffer.data(), count};
}

float& valueAt(AlignedDynamicFixedArray<float>& values, std::int16_t rangeIndex) {
  assert(rangeIndex >= 0 && static_cast<std::uint64_t>(rangeIndex) < values.count());
  return values.data()[rangeIndex];
}

std::uint64_t potTotal(const TerminalContext& context) {
  return context.pot + context.oopStreetBet + context.ipStreetBet;
}

// A fold won pays half the starting pot plus the opponent's chips in; a fold
// lost costs half the starting pot plus the traverser's own chips in.
float foldPayoff(const TerminalContext& context, std::uint64_t traverser) {
  const auto pot = static_cast<double>(potTotal(context));
  const auto oopIn = static_cast<double>(context.oopEarlierBets + context.oopStreetBet);
  const auto ipIn = static_cast<double>(context.ipEarlierBets + context.ipStreetBet);
  const double traverserIn = traverser == 0 ? oopIn : ipIn;
  const double opponentIn = traverser == 0 ? ipIn : oopIn;
  if (context.opponentFolded) {
    return static_cast<float>((pot + opponentIn - traverserIn) * 0.5);
  }
  return static_cast<float>((pot + traverserIn - opponentIn) * -0.5);
}

// Pays `payoff` per unit of blocker-free opponent reach, whatever the strengths.
void evaluateFold(AlignedDynamicFixedArray<float>& values, HandStrengthList traverserList,
                  HandStrengthList opponentList, const HandIndexMap& opponentIndexMap,
                  const ReachReader& reach, float payoff) {
  CardSums opponent;
  for (const HandStrengthStruct& entry : opponentList) {
    const float entryReach = reach[entry.rangeIndex];
    if (entryReach != 0.0F) {
      opponent.add(entry.handIndex, entryReach);
    }
  }
  if (opponent.total == 0.0F) {
    return;
  }
  for (const HandStrengthStruct& entry : traverserList) {
    const float identical = reach.ofCombination(opponentIndexMap, entry.handIndex);
    valueAt(values, entry.rangeIndex) =
        (opponent.blockerFree(entry.handIndex) + identical) * payoff;
  }
}

// Which cards lie on `board`, indexed by card value; undealt slots
// (NUM_OF_CARDS) mark no hole card.
std::array<bool, NUM_OF_CARDS + 1> cardsOn(const Board& board) {
  std::array<bool, NUM_OF_CARDS + 1> onBoard{};
  for (const CardValue card : board) {
    onBoard.at(card) = true;
  }
  return onBoard;
}

bool blocked(const std::array<bool, NUM_OF_CARDS + 1>& onBoard, std::uint16_t handIndex) {
  const HoleCards& cards = HOLE_CARD_COMBINATIONS[handIndex];
  return onBoard[cards[0]] || onBoard[cards[1]];
}

}  // namespace

void evaluateFoldOnBoard(AlignedDynamicFixedArray<float>& values, std::uint64_t traverser,
                         const Board& board, const HandIndexMap& traverserIndexMap,
                         const HandIndexMap& opponentIndexMap,
                         const AlignedDynamicFixedArray<float>& opponentReach,
                         const TerminalContext& context) {
  const ReachReader reach(opponentReach);
  const std::array<bool, NUM_OF_CARDS + 1> onBoard = cardsOn(board);
  CardSums opponent;
  for (std::uint16_t handIndex = 0; handIndex < NUM_OF_COMBINATIONS; ++handIndex) {
    const std::int16_t rangeIndex = opponentIndexMap[handIndex];
    if (rangeIndex != NOT_IN_RANGE && !blocked(onBoard, handIndex)) {
      opponent.add(handIndex, reach[rangeIndex]);
    }
  }
  if (opponent.total == 0.0F) {
    return;
  }
  const float payoff = foldPayoff(context, traverser);
  for (std::uint16_t handIndex = 0; handIndex < NUM_OF_COMBINATIONS; ++handIndex) {
    const std::int16_t rangeIndex = traverserIndexMap[handIndex];
    if (rangeIndex == NOT_IN_RANGE || blocked(onBoard, handIndex)) {
      continue;
    }
    const float identical = reach.ofCombination(opponentIndexMap, handIndex);
    valueAt(values, rangeIndex) = (opponent.blockerFree(handIndex) + identical) * payoff;
  }
}

ShowdownPayoffs showdownPayoffs(std::uint64_t potTotal, float rake, float rakeCap) {
  const auto pot = static_cast<float>(potTotal);
  float rakeTaken = pot * rake;
  if (rakeCap > 0.0F && rakeTaken > rakeCap) {
    rakeTaken = rakeCap;
  }
  // The winner collects the pot less the rake; the loser loses what it put
  // in; a tie splits the pot less the rake.
  return {pot * 0.5F - rakeTaken, pot * -0.5F, rakeTaken * -0.5F};
}

void evaluateTerminal(std::atomic<bool>& errorFlag, AlignedDynamicFixedArray<float>& values,
                      std::uint64_t traverser, const Board& board,
                      const HandIndexMap& opponentIndexMap,
                      const AlignedDynamicFixedArray<float>& opponentReach,
                      const HandStrengthTables& strengthTables, const TerminalContext& context) {
  try {
    const HandStrengthList traverserList = strengthTables.list(traverser, board[3], board[4]);
    const HandStrengthList opponentList = strengthTables.list(1 - traverser, board[3], board[4]);
    if (context.opponentFolded || context.traverserFolded) {
      evaluateFold(values, traverserList, opponentList, opponentIndexMap,
                   ReachReader(opponentReach), foldPayoff(context, traverser));
      return;
    }
    const ShowdownPayoffs payoffs =
        showdownPayoffs(potTotal(context), context.rake, context.rakeCap);
    if (context.rake == 0.0F) {
      evaluateShowdownNoRake(values, traverserList, opponentList, opponentReach, payoffs.win,
                             payoffs.lose);
    } else {
      evaluateShowdown(values, traverserList, opponentList, opponentIndexMap, opponentReach,
                       payoffs.win, payoffs.lose, payoffs.tie);
    }
  } catch (const std::exception&) {
    errorFlag.exchange(true);
  }
}

void evaluateShowdown(AlignedDynamicFixedArray<float>& values, HandStrengthList traverserList,
                      HandStrengthList opponentList, const HandIndexMap& opponentIndexMap,
                      const AlignedDynamicFixedArray<float>& opponentReach, float win, float lose,
                      float tie) {
  const ReachReader reach(opponentReach);
  LiveOpponentBuffer buffer;
  const std::span<const LiveOpponent> live = liveOpponents(buffer, opponentList, reach);
  CardSums full;
  for (const LiveOpponent& opponent : live) {
    full.add(opponent.cards, opponent.reach);
  }
  if (full.total == 0.0F) {
    return;
  }

  // Opponent entries [0, below) are weaker than the current traverser
  // strength and [0, atOrBelow) not stronger. Both sets only grow, and one is
  // copied over the other when it has fallen behind, so the sweep stays linear.
  CardSums weaker;
  CardSums notStronger;
  std::size_t below = 0;
  std::size_t atOrBelow = 0;
  for (std::size_t t = 0; t < traverserList.size(); ++t) {
    const HandStrengthStruct& entry = traverserList[t];
    if (t == 0 || entry.strength > traverserList[t - 1].strength) {
      if (below < atOrBelow) {
        weaker = notStronger;
        below = atOrBelow;
      }
      for (; below < live.size() && live[below].strength < entry.strength; ++below) {
        weaker.add(live[below].cards, live[below].reach);
      }
      if (atOrBelow < below) {
        notStronger = weaker;
        atOrBelow = below;
      }
      for (; atOrBelow < live.size() && live[atOrBelow].strength == entry.strength; ++atOrBelow) {
        notStronger.add(live[atOrBelow].cards, live[atOrBelow].reach);
      }
    }
    const float identical = reach.ofCombination(opponentIndexMap, entry.handIndex);
    const float weakerReach = weaker.blockerFree(entry.handIndex);
    const float notStrongerReach = notStronger.blockerFree(entry.handIndex);
    const float allReach = full.blockerFree(entry.handIndex);
    valueAt(values, entry.rangeIndex) = ((notStrongerReach - weakerReach) + identical) * tie +
                                        weakerReach * win + (allReach - notStrongerReach) * lose;
  }
}

void evaluateShowdownNoRake(AlignedDynamicFixedArray<float>& values, HandStrengthList traverserList,
                            HandStrengthList opponentList,
                            const AlignedDynamicFixedArray<float>& opponentReach, float win,
                            float lose) {
  LiveOpponentBuffer buffer;
  const std::span<const LiveOpponent> live =
      liveOpponents(buffer, opponentList, ReachReader(opponentReach));
  if (live.empty()) {
    // What the sweeps below would write: 0 x win + 0 x lose.
    for (const HandStrengthStruct& entry : traverserList) {
      valueAt(values, entry.rangeIndex) = 0.0F;
    }
    return;
  }

  // The identical combination has the traverser hand's own strength, so it is
  // never strictly weaker or stronger and needs no correction. The winnings
  // wait in list order for the second sweep, which adds the losses and writes
  // each value once.
  std::array<float, NUM_OF_COMBINATIONS> winnings;
  CardSums weaker;
  std::size_t next = 0;
  for (std::size_t t = 0; t < traverserList.size(); ++t) {
    const HandStrengthStruct& entry = traverserList[t];
    for (; next < live.size() && live[next].strength < entry.strength; ++next) {
      weaker.add(live[next].cards, live[next].reach);
    }
    winnings[t] = weaker.blockerFree(entry.handIndex) * win;
  }

  CardSums stronger;
  std::size_t end = live.size();
  for (std::size_t t = traverserList.size(); t-- > 0;) {
    const HandStrengthStruct& entry = traverserList[t];
    for (; end > 0 && live[end - 1].strength > entry.strength; --end) {
      stronger.add(live[end - 1].cards, live[end - 1].reach);
    }
    valueAt(values, entry.rangeIndex) = winnings[t] + stronger.blockerFree(entry.handIndex) * lose;
  }
}

}  // namespace Keldor
