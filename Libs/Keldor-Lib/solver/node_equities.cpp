#include "keldor/solver/node_equities.h"

#include <algorithm>
#include <array>

namespace Keldor {

namespace {

// Weights that make every live pair of hands count 0.5 in total: 44 rivers
// after a turn, 990 turn-and-river pairs after a flop.
constexpr double RIVER_WEIGHT = 0.5;
constexpr double TURN_RUNOUT_WEIGHT = 0.5 / 44.0;
constexpr double FLOP_RUNOUT_WEIGHT = 0.5 / 990.0;

bool isDealt(CardValue card) {
  return card != NUM_OF_CARDS;
}

bool onBoard(const Board& board, std::size_t slots, CardValue card) {
  return std::find(board.begin(), board.begin() + slots, card) != board.begin() + slots;
}

// Strengths compare as unsigned: every real seven-card strength is positive,
// and tables built before the rank tables hold -4096 for every hand.
std::uint32_t strengthBits(const HandStrengthStruct& hand) {
  return static_cast<std::uint32_t>(hand.strength);
}

// Opponent reach swept so far, in total, per card and per combination, with
// a count of the combinations that carry reach: the count is exact where the
// float sums are not, so a hand with no live swept opponent gets exactly 0.
class SweptReach {
 public:
  void add(const HandStrengthStruct& opponent, const CombinationReach& reach) {
    const auto weight = static_cast<float>(reach[opponent.handIndex]);
    if (!(weight > 0.0f)) {
      return;
    }
    const HoleCards& cards = HOLE_CARD_COMBINATIONS[opponent.handIndex];
    total_ += weight;
    byCard_[cards[0]] += weight;
    byCard_[cards[1]] += weight;
    byCombination_[opponent.handIndex] = weight;
    ++count_;
    ++countByCard_[cards[0]];
    ++countByCard_[cards[1]];
  }

  // The swept reach of the opponent hands that share no card with `own`; the
  // very same combination is taken off by both of its cards and added back once.
  float liveAgainst(const HandStrengthStruct& own) const {
    const HoleCards& cards = HOLE_CARD_COMBINATIONS[own.handIndex];
    const float same = byCombination_[own.handIndex];
    const int liveCount =
        count_ - countByCard_[cards[0]] - countByCard_[cards[1]] + (same > 0.0f ? 1 : 0);
    if (liveCount == 0) {
      return 0.0f;
    }
    return total_ - byCard_[cards[0]] - byCard_[cards[1]] + same;
  }

 private:
  float total_ = 0.0f;
  std::array<float, NUM_OF_CARDS> byCard_{};
  std::array<float, NUM_OF_COMBINATIONS> byCombination_{};
  int count_ = 0;
  std::array<int, NUM_OF_CARDS> countByCard_{};
};

void addShare(std::span<float> accumulator, const HandStrengthStruct& own, float live,
              double weight) {
  float& entry = accumulator[static_cast<std::size_t>(own.rangeIndex)];
  entry = static_cast<float>(static_cast<double>(entry) + static_cast<double>(live) * weight);
}

// Per player: the total reach of the live combinations and its share per card.
struct LiveReach {
  double total = 0.0;
  std::array<double, NUM_OF_CARDS> byCard{};
};

bool holdsAny(const HoleCards& cards, const std::array<CardValue, 2>& blocked) {
  return std::find(blocked.begin(), blocked.end(), cards[0]) != blocked.end() ||
         std::find(blocked.begin(), blocked.end(), cards[1]) != blocked.end();
}

LiveReach liveReach(const HandIndexMap& map, const CombinationReach& reach,
                    const std::array<CardValue, 2>& blocked) {
  LiveReach live;
  for (std::size_t i = 0; i < NUM_OF_COMBINATIONS; ++i) {
    const HoleCards& cards = HOLE_CARD_COMBINATIONS[i];
    if (map[i] == NOT_IN_RANGE || holdsAny(cards, blocked)) {
      continue;
    }
    live.total += reach[i];
    live.byCard[cards[0]] += reach[i];
    live.byCard[cards[1]] += reach[i];
  }
  return live;
}

// Own reach times the opponent reach that shares no card with the hand; the
// opponent's reach of the very same combination is subtracted twice by the
// per-card sums and added back once.
std::vector<double> reachProducts(const HandIndexMap& ownMap, const CombinationReach& ownReach,
                                  const HandIndexMap& opponentMap,
                                  const CombinationReach& opponentReach,
                                  const LiveReach& opponentLive,
                                  const std::array<CardValue, 2>& blocked) {
  std::vector<double> products(handCount(ownMap), 0.0);
  for (std::size_t i = 0; i < NUM_OF_COMBINATIONS; ++i) {
    const HoleCards& cards = HOLE_CARD_COMBINATIONS[i];
    if (ownMap[i] == NOT_IN_RANGE || holdsAny(cards, blocked)) {
      continue;
    }
    const double sameCombination = opponentMap[i] == NOT_IN_RANGE ? 0.0 : opponentReach[i];
    const double live = opponentLive.total + sameCombination - opponentLive.byCard[cards[0]] -
                        opponentLive.byCard[cards[1]];
    products[static_cast<std::size_t>(ownMap[i])] = static_cast<float>(live * ownReach[i]);
  }
  return products;
}

}  // namespace

AlignedDynamicFixedArray<float> NodeEquities::computeEquities(
    std::uint8_t player, const Board& representativeBoard, std::uint64_t handCount,
    const CombinationReach& oopReach, const CombinationReach& ipReach,
    const std::vector<double>& norm) const {
  AlignedDynamicFixedArray<float> accumulator(handCount);
  const CombinationReach& ownReach = player == 0 ? oopReach : ipReach;
  const CombinationReach& opponentReach = player == 0 ? ipReach : oopReach;
  const std::span<float> shares(accumulator.data(), handCount);
  const CardValue turn = representativeBoard[3];
  const CardValue river = representativeBoard[4];
  if (isDealt(river)) {
    accumulateShowdownEquity(shares, opponentReach, player, turn, river, RIVER_WEIGHT);
  } else if (isDealt(turn)) {
    for (CardValue card = 1; card < NUM_OF_CARDS; ++card) {
      if (!onBoard(representativeBoard, 4, card)) {
        accumulateShowdownEquity(shares, opponentReach, player, turn, card, TURN_RUNOUT_WEIGHT);
      }
    }
  } else {
    for (CardValue first = 1; first < NUM_OF_CARDS; ++first) {
      if (onBoard(representativeBoard, 3, first)) {
        continue;
      }
      for (CardValue second = first + 1; second < NUM_OF_CARDS; ++second) {
        if (!onBoard(representativeBoard, 3, second)) {
          accumulateShowdownEquity(shares, opponentReach, player, first, second,
                                   FLOP_RUNOUT_WEIGHT);
        }
      }
    }
  }

  const HandIndexMap& map = player == 0 ? maps_.oop : maps_.ip;
  AlignedDynamicFixedArray<float> equities(handCount);
  for (std::size_t i = 0; i < NUM_OF_COMBINATIONS; ++i) {
    if (map[i] == NOT_IN_RANGE) {
      continue;
    }
    const auto k = static_cast<std::size_t>(map[i]);
    if (norm.at(k) > 0.0) {
      equities.at(k) =
          static_cast<float>(static_cast<double>(accumulator.at(k)) * (ownReach[i] / norm[k]));
    }
  }
  return equities;
}

void NodeEquities::accumulateShowdownEquity(std::span<float> accumulator,
                                            const CombinationReach& opponentReach,
                                            std::uint8_t player, CardValue turn, CardValue river,
                                            double weight) const {
  const HandStrengthList own = tables_.list(player, turn, river);
  const HandStrengthList opponent = tables_.list(1 - player, turn, river);

  // Twice a hand's equity share is the reach it beats plus the reach it beats
  // or ties; both sums only add, so a hand that wins and ties nowhere stays 0.
  SweptReach weaker;
  SweptReach notStronger;
  std::size_t nextWeaker = 0;
  std::size_t nextNotStronger = 0;
  for (const HandStrengthStruct& hand : own) {
    while (nextWeaker < opponent.size() &&
           strengthBits(opponent[nextWeaker]) < strengthBits(hand)) {
      weaker.add(opponent[nextWeaker++], opponentReach);
    }
    while (nextNotStronger < opponent.size() &&
           strengthBits(opponent[nextNotStronger]) <= strengthBits(hand)) {
      notStronger.add(opponent[nextNotStronger++], opponentReach);
    }
    addShare(accumulator, hand, weaker.liveAgainst(hand) + notStronger.liveAgainst(hand), weight);
  }
}

ReachProducts NodeEquities::computeReachProducts(const Board& representativeBoard,
                                                 const CombinationReach& oopReach,
                                                 const CombinationReach& ipReach) const {
  // The flop is already out of both maps; only a dealt turn or river blocks.
  const std::array<CardValue, 2> blocked{representativeBoard[3], representativeBoard[4]};
  const LiveReach oopLive = liveReach(maps_.oop, oopReach, blocked);
  const LiveReach ipLive = liveReach(maps_.ip, ipReach, blocked);
  return {reachProducts(maps_.oop, oopReach, maps_.ip, ipReach, ipLive, blocked),
          reachProducts(maps_.ip, ipReach, maps_.oop, oopReach, oopLive, blocked)};
}

}  // namespace Keldor
