#include "starting_params_validation.h"

#include <cmath>

#include "starting_params_bounds.h"

namespace keldor {

bool validate_starting_params(const IPostFlopStartingParameters& params) {
  return !starting_params_problem(params).has_value();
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
