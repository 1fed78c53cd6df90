#pragma once
// The figures of a set of combinations taken together (a hand class, a
// made-hand category, the whole node), as a player reads them: what the set
// does and what it is worth when the acting player holds one of its hands.
//
// Two weights make that true. The action frequencies weigh each combination
// by its own weight (its range weight times its path probability), so that a
// set's frequency of an action is the share of its weight that takes it.
// Expected value and equity weigh each combination by its reach product (its
// weight times the opponent's reach over the hands it does not block), which
// is proportional to the chance of holding it at the node: a plain mean would
// count a hand the player rarely holds, or one the opponent's range mostly
// blocks, as much as any other. Equity realisation is the set's EV over its
// equity share of the pot, so that a hand without equity but with EV (a
// bluff that wins by folds) counts in it as it counts in the set's EV.

#include <vector>

#include "node_views.h"

namespace keldor {

class RangeFigures {
 public:
  // Adds one combination; its strategy list may be empty.
  void add(const HandEntry& hand, double reach_product);

  // The sum of the own weights added.
  double weight() const { return weight_; }
  bool has_weight() const { return weight_ > 0.0; }

  // Per action, the weight-weighted mean frequency (the list of the first
  // combination added decides the length); empty without weight.
  std::vector<StrategyEntry> strategies() const;

  // The reach-product-weighted EV, equity and equity realisation; `empty`
  // when no combination added has a chance to be held.
  Equities equities(const Equities& empty) const;

 private:
  bool started_ = false;
  std::vector<StrategyEntry> weighted_frequencies_;
  double weight_ = 0.0;
  double reach_product_ = 0.0;
  double weighted_ev_ = 0.0;
  double weighted_eq_ = 0.0;
  double pot_ = 0.0;
  double pot_hand_ev_ = 0.0;
};

}  // namespace keldor
