#include "starting_params_validation.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "hand_classes.h"

namespace keldor {

namespace {

constexpr std::uint8_t FIRST_CARD = 1;
// The absent-card value passes: what the engine makes of it is its concern.
constexpr std::uint8_t NUM_OF_CARDS = 53;

bool board_is_valid(const std::vector<std::uint8_t>& board) {
  const bool length_ok = board.size() >= 3 && board.size() <= 5;
  const bool cards_ok = std::all_of(board.begin(), board.end(), [](std::uint8_t card) {
    return card >= FIRST_CARD && card <= NUM_OF_CARDS;
  });
  return length_ok && cards_ok;
}

// A NaN weight is neither below 0 nor above 1, but it is no weight either:
// it would reach the engine's reach arithmetic, so it is refused.
bool range_is_valid(const std::vector<double>& weights) {
  const bool length_ok = weights.size() == NUM_OF_COMBINATIONS;
  const bool weights_ok = std::all_of(weights.begin(), weights.end(),
                                      [](double weight) { return weight >= 0.0 && weight <= 1.0; });
  const bool some_weight =
      std::any_of(weights.begin(), weights.end(), [](double weight) { return weight > 0.0; });
  return length_ok && weights_ok && some_weight;
}

bool sizes_are_valid(const std::vector<Bet>& bets) {
  return std::any_of(bets.begin(), bets.end(), [](const Bet& bet) { return bet.value > 0.0; });
}

bool all_sizes_valid(std::initializer_list<const std::vector<Bet>*> lists) {
  bool valid = true;
  for (const std::vector<Bet>* list : lists) {
    valid = sizes_are_valid(*list) && valid;
  }
  return valid;
}

}  // namespace

bool validate_starting_params(const IPostFlopStartingParameters& params) {
  const std::size_t board_length = params.board.size();
  bool valid = board_is_valid(params.board);
  valid = range_is_valid(params.oopRange) && valid;
  valid = range_is_valid(params.ipRange) && valid;
  if (board_length <= 3) {
    valid = all_sizes_valid({&params.oopFlopBets, &params.oopFlopRaises, &params.ipFlopBets,
                             &params.ipFlopRaises}) &&
            valid;
  }
  if (board_length <= 4) {
    valid = all_sizes_valid({&params.oopTurnBets, &params.oopTurnRaises, &params.ipTurnBets,
                             &params.ipTurnRaises}) &&
            valid;
  }
  valid = all_sizes_valid({&params.oopRiverBets, &params.oopRiverRaises, &params.ipRiverBets,
                           &params.ipRiverRaises}) &&
          valid;
  valid = params.startingPot != 0 && valid;
  valid = params.effectiveStack != 0 && valid;
  valid = params.rake >= 0.0 && valid;
  valid = params.allInThreshold >= 0.0 && valid;
  valid = params.mergingThreshold >= 0.0 && valid;
  return valid;
}

std::vector<double> bets_to_engine_sizes(const std::vector<Bet>& bets) {
  std::vector<double> sizes;
  sizes.reserve(bets.size());
  for (const Bet& bet : bets) {
    if (bet.betType == MULTIPLIER) {
      sizes.push_back(std::abs(((bet.value + -1.0) * 100.0 + -100.0) / 300.0));
    } else {
      sizes.push_back(bet.value);
    }
  }
  return sizes;
}

}  // namespace keldor
