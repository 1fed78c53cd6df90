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

  void add(std::uint16_t handIndex, float reach) {
    const HoleCards& cards = HOLE_CARD_COMBINATIONS[handIndex];
    total += reach;
    byCard[cards[0] - 1] += reach;
    byCard[cards[1] - 1] += reach;
  }

  // The set's reach that shares no card with combination `handIndex`, except
  // the identical combination itself, which is taken off once too often.
  float blockerFree(std::uint16_t handIndex) const {
    const HoleCards& cards = HOLE_CARD_COMBINATIONS[handIndex];
    return total - byCard[cards[0] - 1] - byCard[cards[1] - 1];
  }
};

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

}  // namespace

ShowdownPayoffs showdownPayoffs(std::uint64_t potTotal, float rake, float rakeCap) {
  const auto pot = static_cast<float>(potTotal);
  float rakeTaken = pot * rake;
  if (rakeCap > 0.0F && rakeTaken > rakeCap) {
    rakeTaken = rakeCap;
  }
  const float net = pot - rakeTaken;
  return {net * 0.5F, net * -0.5F, rakeTaken * -0.5F};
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
  CardSums full;
  for (const HandStrengthStruct& entry : opponentList) {
    const float entryReach = reach[entry.rangeIndex];
    if (entryReach != 0.0F) {
      full.add(entry.handIndex, entryReach);
    }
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
  const std::size_t opponentCount = opponentList.size();
  for (std::size_t t = 0; t < traverserList.size(); ++t) {
    const HandStrengthStruct& entry = traverserList[t];
    if (t == 0 || entry.strength > traverserList[t - 1].strength) {
      if (below < atOrBelow) {
        weaker = notStronger;
        below = atOrBelow;
      }
      for (; below < opponentCount && opponentList[below].strength < entry.strength; ++below) {
        weaker.add(opponentList[below].handIndex, reach[opponentList[below].rangeIndex]);
      }
      if (atOrBelow < below) {
        notStronger = weaker;
        atOrBelow = below;
      }
      for (; atOrBelow < opponentCount && opponentList[atOrBelow].strength == entry.strength;
           ++atOrBelow) {
        notStronger.add(opponentList[atOrBelow].handIndex,
                        reach[opponentList[atOrBelow].rangeIndex]);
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
  // The identical combination has the traverser hand's own strength, so it is
  // never strictly weaker or stronger and needs no correction.
  const ReachReader reach(opponentReach);
  CardSums weaker;
  std::size_t next = 0;
  for (const HandStrengthStruct& entry : traverserList) {
    for (; next < opponentList.size() && opponentList[next].strength < entry.strength; ++next) {
      weaker.add(opponentList[next].handIndex, reach[opponentList[next].rangeIndex]);
    }
    valueAt(values, entry.rangeIndex) = weaker.blockerFree(entry.handIndex) * win;
  }

  CardSums stronger;
  std::size_t end = opponentList.size();
  for (std::size_t t = traverserList.size(); t-- > 0;) {
    const HandStrengthStruct& entry = traverserList[t];
    for (; end > 0 && opponentList[end - 1].strength > entry.strength; --end) {
      stronger.add(opponentList[end - 1].handIndex, reach[opponentList[end - 1].rangeIndex]);
    }
    valueAt(values, entry.rangeIndex) += stronger.blockerFree(entry.handIndex) * lose;
  }
}

void computeNodeEvs(AlignedDynamicFixedArray<float>& evs, const PostFlopPlayerActionNode& node,
                    std::uint64_t handCount, const AlignedDynamicFixedArray<float>& strategy,
                    std::span<const AlignedDynamicFixedArray<float>> childValues,
                    const AlignedDynamicFixedArray<float>& values, const Board& board,
                    const HandIndexMap& traverserIndexMap, const HandIndexMap& opponentIndexMap,
                    const AlignedDynamicFixedArray<float>& opponentReach,
                    const TerminalContext& context) {
  const ReachReader reach(opponentReach);
  const auto liveReach = [&](std::uint16_t handIndex) {
    const HoleCards& cards = HOLE_CARD_COMBINATIONS[handIndex];
    const bool onBoard = std::ranges::any_of(
        board, [&](CardValue card) { return card == cards[0] || card == cards[1]; });
    return onBoard ? 0.0F : reach.ofCombination(opponentIndexMap, handIndex);
  };
  CardSums opponent;
  for (std::uint16_t handIndex = 0; handIndex < NUM_OF_COMBINATIONS; ++handIndex) {
    if (opponentIndexMap[handIndex] != NOT_IN_RANGE) {
      opponent.add(handIndex, liveReach(handIndex));
    }
  }

  const std::uint64_t ownStreetBet =
      node.getPlayer() == 0 ? context.oopStreetBet : context.ipStreetBet;
  const double offset = static_cast<double>(context.pot) * 0.5 + static_cast<double>(ownStreetBet);
  const std::uint64_t actionCount = node.getActionCount();
  if (strategy.count() < actionCount * handCount) {
    throw std::out_of_range("Index is out of range.");
  }
  assert(childValues.size() >= actionCount);
  for (std::uint16_t handIndex = 0; handIndex < NUM_OF_COMBINATIONS; ++handIndex) {
    const std::int16_t hand = traverserIndexMap[handIndex];
    if (hand == NOT_IN_RANGE) {
      continue;
    }
    const float blockerFreeReach = opponent.blockerFree(handIndex) + liveReach(handIndex);
    if (blockerFreeReach == 0.0F) {
      // Nothing of the opponent's range meets this hand here: no value to show.
      valueAt(evs, hand) = 0.0F;
      continue;
    }
    float ev = valueAt(evs, hand);
    for (std::uint64_t action = 0; action < actionCount; ++action) {
      ev += (childValues[action][hand] / blockerFreeReach) * strategy[action * handCount + hand];
    }
    if (values[hand] != 0.0F) {  // also when not a number
      ev = static_cast<float>(static_cast<double>(ev) + offset);
    }
    valueAt(evs, hand) = ev;
  }
}

}  // namespace Keldor
