// The rules every spot keeps before a tree is built or counted for it: the
// build, the estimate and the host all test a spot here and nowhere else.
// Values come first, each field in record order, so the answer names the
// first field out of range; then what a spot needs to be played at all (a
// board of a flop, turn or river, a hand in each range, and a hand of each
// range that can meet one of the other). A size list may be empty: that
// street then offers no bet, or no raise.

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "keldor/cards/cards.h"
#include "keldor/tree/post_flop_starting_game_state.h"
#include "keldor_engine.h"
#include "trainable_target.h"

using namespace Keldor;

namespace {

constexpr std::uint64_t MIN_BOARD_CARDS = 3, MAX_BOARD_CARDS = 5;

constexpr EngineSpotProblem VALID{ENGINE_SPOT_VALID, nullptr, 0};

EngineSpotProblem broken(EngineSpotRule rule, const char* field, std::uint64_t index = 0) {
  return {rule, field, index};
}

struct SizeList {
  const char* field;
  const double* sizes;
  std::uint64_t length;
};

using SizeLists = std::array<SizeList, 12>;

SizeLists sizeListsOf(const EngineStartingParameters& p) {
  return {{{"oopFlopBets", p.oopFlopBets, p.oopFlopBetsLength},
           {"oopFlopRaises", p.oopFlopRaises, p.oopFlopRaisesLength},
           {"oopTurnBets", p.oopTurnBets, p.oopTurnBetsLength},
           {"oopTurnRaises", p.oopTurnRaises, p.oopTurnRaisesLength},
           {"oopRiverBets", p.oopRiverBets, p.oopRiverBetsLength},
           {"oopRiverRaises", p.oopRiverRaises, p.oopRiverRaisesLength},
           {"ipFlopBets", p.ipFlopBets, p.ipFlopBetsLength},
           {"ipFlopRaises", p.ipFlopRaises, p.ipFlopRaisesLength},
           {"ipTurnBets", p.ipTurnBets, p.ipTurnBetsLength},
           {"ipTurnRaises", p.ipTurnRaises, p.ipTurnRaisesLength},
           {"ipRiverBets", p.ipRiverBets, p.ipRiverBetsLength},
           {"ipRiverRaises", p.ipRiverRaises, p.ipRiverRaisesLength}}};
}

std::span<const double> sizesOf(const SizeList& list) {
  return list.length == 0 ? std::span<const double>{}
                          : std::span<const double>(list.sizes, list.length);
}

std::span<const CardValue> boardOf(const EngineStartingParameters& p) {
  return p.boardLength == 0 ? std::span<const CardValue>{}
                            : std::span<const CardValue>(p.board, p.boardLength);
}

std::span<const double, NUM_OF_COMBINATIONS> weightsOf(const double* weights) {
  return std::span<const double, NUM_OF_COMBINATIONS>(weights, NUM_OF_COMBINATIONS);
}

EngineSpotProblem boardCardProblem(std::span<const CardValue> board) {
  for (std::size_t i = 0; i < board.size(); ++i) {
    if (!isCard(board[i])) {
      return broken(ENGINE_SPOT_NOT_A_CARD, "board", i);
    }
    if (std::find(board.begin(), board.begin() + static_cast<std::ptrdiff_t>(i), board[i]) !=
        board.begin() + static_cast<std::ptrdiff_t>(i)) {
      return broken(ENGINE_SPOT_REPEATED_CARD, "board", i);
    }
  }
  return VALID;
}

// The pot and the stack are judged together: the tree holds the final pot,
// the pot plus both stacks. Past the limit, the field named is the one that
// takes the larger share, or the only one that can bring the total within the
// limit beside at least 1 chip of the other.
EngineSpotProblem chipProblem(const EngineStartingParameters& p) {
  if (p.startingPot == 0) {
    return broken(ENGINE_SPOT_NO_CHIPS, "startingPot");
  }
  if (p.effectiveStack == 0) {
    return broken(ENGINE_SPOT_NO_CHIPS, "effectiveStack");
  }
  if (keldor_chips_fit(p.startingPot, p.effectiveStack, 0)) {
    return VALID;
  }
  const bool roomForAPot = keldor_chips_fit(1, p.effectiveStack, 0);
  const bool roomForAStack = keldor_chips_fit(p.startingPot, 1, 0);
  const bool stackTakesMore = p.effectiveStack > p.startingPot / 2;
  return broken(ENGINE_SPOT_TOO_MANY_CHIPS, roomForAStack && (stackTakesMore || !roomForAPot)
                                                ? "effectiveStack"
                                                : "startingPot");
}

bool isFiniteFrom0(double value) {
  return std::isfinite(value) && value >= 0.0;
}

bool isFraction(double value) {
  return isFiniteFrom0(value) && value <= 1.0;
}

EngineSpotProblem numberProblem(const EngineStartingParameters& p) {
  if (!isFraction(p.rake)) {
    return broken(ENGINE_SPOT_NOT_A_FRACTION, "rake");
  }
  if (!keldor_chips_fit(0, 0, p.rakeCap)) {
    return broken(ENGINE_SPOT_TOO_MANY_CHIPS, "rakeCap");
  }
  if (!isFiniteFrom0(p.allInThreshold)) {
    return broken(ENGINE_SPOT_NOT_A_NUMBER, "allInThreshold");
  }
  if (!isFiniteFrom0(p.mergingThreshold)) {
    return broken(ENGINE_SPOT_NOT_A_NUMBER, "mergingThreshold");
  }
  if (!isTrainableTarget(p.targetExploitability)) {
    return broken(ENGINE_SPOT_NOT_A_NUMBER, "targetExploitability");
  }
  return VALID;
}

EngineSpotProblem weightProblem(const char* field, const double* weights) {
  const auto range = weightsOf(weights);
  const auto notAWeight =
      std::find_if_not(range.begin(), range.end(), [](double w) { return isFraction(w); });
  if (notAWeight != range.end()) {
    return broken(ENGINE_SPOT_NOT_A_WEIGHT, field,
                  static_cast<std::uint64_t>(notAWeight - range.begin()));
  }
  return VALID;
}

EngineSpotProblem sizeProblem(const SizeLists& lists) {
  for (const SizeList& list : lists) {
    const auto sizes = sizesOf(list);
    const auto notASize = std::find_if_not(sizes.begin(), sizes.end(), [](double size) {
      return isFiniteFrom0(size) && size <= KELDOR_MAX_SIZE;
    });
    if (notASize != sizes.end()) {
      return broken(ENGINE_SPOT_NOT_A_SIZE, list.field,
                    static_cast<std::uint64_t>(notASize - sizes.begin()));
    }
  }
  return VALID;
}

// One bit per card value.
using CardSet = std::uint64_t;

CardSet cardSetOf(std::span<const CardValue> cards) {
  CardSet set = 0;
  for (const CardValue card : cards) {
    set |= CardSet{1} << card;
  }
  return set;
}

// The combinations a range keeps that no board card blocks, as card sets: the
// hands that can reach a showdown. Answers how many there are.
std::size_t liveHands(const double* weights, CardSet board,
                      std::array<CardSet, NUM_OF_COMBINATIONS>& hands) {
  const auto range = weightsOf(weights);
  std::size_t count = 0;
  for (std::size_t i = 0; i < NUM_OF_COMBINATIONS; ++i) {
    const CardSet hand = cardSetOf(HOLE_CARD_COMBINATIONS[i]);
    if (range[i] >= MIN_RANGE_WEIGHT && (hand & board) == 0) {
      hands[count++] = hand;
    }
  }
  return count;
}

// Whether a hand of one list can meet a hand of the other: no card shared.
// Cheap on every build: a hand shares a card with at most 101 combinations,
// so each hand of `oop` is through after at most 102 hands of `ip`.
bool handsMeet(std::span<const CardSet> oop, std::span<const CardSet> ip) {
  return std::any_of(oop.begin(), oop.end(), [&](CardSet oopHand) {
    return std::any_of(ip.begin(), ip.end(),
                       [oopHand](CardSet ipHand) { return (oopHand & ipHand) == 0; });
  });
}

EngineSpotProblem playabilityProblem(const EngineStartingParameters& p) {
  if (p.boardLength < MIN_BOARD_CARDS || p.boardLength > MAX_BOARD_CARDS) {
    return broken(ENGINE_SPOT_BOARD_LENGTH, "board");
  }
  const CardSet board = cardSetOf(boardOf(p));
  std::array<CardSet, NUM_OF_COMBINATIONS> oop{}, ip{};
  const std::size_t oopCount = liveHands(p.oopRange, board, oop);
  if (oopCount == 0) {
    return broken(ENGINE_SPOT_NO_HAND, "oopRange");
  }
  const std::size_t ipCount = liveHands(p.ipRange, board, ip);
  if (ipCount == 0) {
    return broken(ENGINE_SPOT_NO_HAND, "ipRange");
  }
  if (!handsMeet(std::span(oop).first(oopCount), std::span(ip).first(ipCount))) {
    return broken(ENGINE_SPOT_NO_GAME, "oopRange");
  }
  return VALID;
}

// Each rule runs only once those before it hold: the later ones may rely on
// the earlier, as the playability rule relies on every board card being a card.
using Rule = EngineSpotProblem (*)(const EngineStartingParameters&);
constexpr std::array<Rule, 7> RULES{
    [](const EngineStartingParameters& p) { return boardCardProblem(boardOf(p)); },
    chipProblem,
    numberProblem,
    [](const EngineStartingParameters& p) { return weightProblem("oopRange", p.oopRange); },
    [](const EngineStartingParameters& p) { return weightProblem("ipRange", p.ipRange); },
    [](const EngineStartingParameters& p) { return sizeProblem(sizeListsOf(p)); },
    playabilityProblem,
};

}  // namespace

EngineSpotProblem engine_check_starting_parameters(
    const EngineStartingParameters* params) noexcept {
  for (const Rule rule : RULES) {
    const EngineSpotProblem problem = rule(*params);
    if (problem.rule != ENGINE_SPOT_VALID) {
      return problem;
    }
  }
  return VALID;
}
