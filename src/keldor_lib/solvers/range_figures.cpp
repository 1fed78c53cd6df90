#include "range_figures.h"

#include <algorithm>
#include <cmath>

namespace keldor {

void RangeFigures::add(const HandEntry& hand, double reach_product) {
  if (!started_) {
    weighted_frequencies_.resize(hand.strategies.size());
    started_ = true;
  }
  const std::size_t count = std::min(weighted_frequencies_.size(), hand.strategies.size());
  for (std::size_t a = 0; a < count; ++a) {
    weighted_frequencies_[a].weight += hand.strategies[a].weight * hand.weight;
  }
  weight_ += hand.weight;
  reach_product_ += reach_product;
  weighted_ev_ += hand.equities.ev * reach_product;
  weighted_eq_ += hand.equities.eq * reach_product;
  // The pot a hand's realisation sets its EV against is the node's, the same
  // for every hand; the hand with the largest EV gives it most precisely.
  const Equities& figures = hand.equities;
  if (figures.eq > 0.0 && figures.eqr != 0.0 && std::abs(figures.ev) > std::abs(pot_hand_ev_)) {
    pot_ = figures.ev / (figures.eq * figures.eqr);
    pot_hand_ev_ = figures.ev;
  }
}

std::vector<StrategyEntry> RangeFigures::strategies() const {
  if (!has_weight()) {
    return {};
  }
  std::vector<StrategyEntry> means = weighted_frequencies_;
  for (StrategyEntry& entry : means) {
    entry.weight /= weight_;
  }
  return means;
}

Equities RangeFigures::equities(const Equities& empty) const {
  if (!(reach_product_ > 0.0)) {
    return empty;
  }
  // Without equity there is nothing to realise, as for a single hand; without
  // a hand that shows the pot, no hand realises anything either.
  const double eqr = weighted_eq_ > 0.0 && pot_ > 0.0 ? weighted_ev_ / (weighted_eq_ * pot_) : 0.0;
  return {weighted_ev_ / reach_product_, weighted_eq_ / reach_product_, eqr};
}

}  // namespace keldor
