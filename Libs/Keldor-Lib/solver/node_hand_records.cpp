/*
 * Packs a node query record into a heap array of NodeHand with one entry per combination, indexed
 * by combination number. Each in-range hand gets its strategy, values and categories in separately
 * allocated arrays. releaseNodeHands frees those arrays and then the outer array.
 */
#include "keldor/solver/node_hand_records.h"

#include <algorithm>
#include <memory>

namespace Keldor {

namespace {

void fillNodeHand(NodeHand& hand, const NodeQueryResult& record, std::size_t combination,
                  std::uint64_t rangeIndex) {
  const std::uint64_t actions = record.actionCount;
  hand.strategy = new double[actions];
  hand.strategyLength = actions;
  for (std::uint64_t a = 0; a < actions; ++a) {
    // The record's strategy is action-major: with 3 hands, action 2 of range index 1 sits at 2*3+1
    // = 7.
    hand.strategy[a] = record.strategy.at(a * record.handCount + rangeIndex);
  }
  hand.values = new double[NODE_HAND_VALUE_COUNT]{
      record.evs.at(rangeIndex), record.equities.at(rangeIndex), record.eqr.at(rangeIndex)};
  hand.valuesLength = NODE_HAND_VALUE_COUNT;
  // Categories and reach are indexed by combination; the other per-hand arrays are indexed by
  // range index.
  const HandCategoryFlags& flags = record.categories.at(combination);
  hand.categories = new std::uint8_t[flags.size()];
  std::copy(flags.begin(), flags.end(), hand.categories);
  hand.categoriesLength = flags.size();
  hand.weight = record.reach[combination];
  hand.reachProduct = record.reachProducts.at(rangeIndex);
}

}  // namespace

NodeHand* packNodeHands(const NodeQueryResult& record, const HandIndexMap& map) {
  auto hands = std::make_unique<NodeHand[]>(NUM_OF_COMBINATIONS);
  try {
    for (std::size_t i = 0; i < NUM_OF_COMBINATIONS; ++i) {
      if (map[i] != NOT_IN_RANGE) {
        fillNodeHand(hands[i], record, i, static_cast<std::uint64_t>(map[i]));
      }
    }
  } catch (...) {
    // On any throw, such as at() on a short array, the arrays filled so far are freed before
    // rethrowing.
    releaseNodeHands(hands.release(), NUM_OF_COMBINATIONS);
    throw;
  }
  return hands.release();
}

void releaseNodeHands(NodeHand* hands, std::uint64_t count) noexcept {
  if (hands == nullptr) {
    return;
  }
  for (std::uint64_t i = 0; i < count; ++i) {
    delete[] hands[i].strategy;
    delete[] hands[i].values;
    delete[] hands[i].categories;
  }
  delete[] hands;
}

}  // namespace Keldor
