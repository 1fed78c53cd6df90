#include "starting_params_validation.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "starting_params_bounds.h"

namespace keldor {

namespace {

bool offers_a_size(const std::vector<Bet>* bets) {
  return std::any_of(bets->begin(), bets->end(), [](const Bet& bet) { return bet.value > 0.0; });
}

bool all_offer_a_size(std::initializer_list<const std::vector<Bet>*> lists) {
  return std::all_of(lists.begin(), lists.end(), offers_a_size);
}

// The engine takes an empty list as a street without bets or raises; a spot
// from the set-up menu names a size above 0 for every street still to come.
bool streets_to_come_offer_sizes(const IPostFlopStartingParameters& p) {
  const std::size_t board_length = p.board.size();
  return (board_length > 3 ||
          all_offer_a_size({&p.oopFlopBets, &p.oopFlopRaises, &p.ipFlopBets, &p.ipFlopRaises})) &&
         (board_length > 4 ||
          all_offer_a_size({&p.oopTurnBets, &p.oopTurnRaises, &p.ipTurnBets, &p.ipTurnRaises})) &&
         all_offer_a_size({&p.oopRiverBets, &p.oopRiverRaises, &p.ipRiverBets, &p.ipRiverRaises});
}

}  // namespace

bool validate_starting_params(const IPostFlopStartingParameters& params) {
  return !starting_params_problem(params).has_value() && streets_to_come_offer_sizes(params);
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
