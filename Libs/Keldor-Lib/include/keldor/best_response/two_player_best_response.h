#pragma once
// Best response and exploitability of the trained average strategies.
//
// A best response is what each hand of one player (the responder) would win
// by playing perfectly against the other player's average strategy: at the
// responder's decisions a hand takes its best action, at the opponent's the
// opponent's average strategy is already folded into the reach carried down.
// Exploitability is half the sum of both players' best-response values: 0 at
// an equilibrium of the zero-sum game, positive otherwise. With rake the game
// is no longer zero-sum, so each player's gain over its value under the
// average strategies is counted instead. (The values of the current
// strategies, which the training walks produce anyway, would not do: in
// discounted CFR the current strategies keep swinging around the equilibrium
// while the average settles, and the figure would not fall toward 0.)
//
// Like the trainer, the walk is over whole ranges: values hold one float per
// responder hand, reach one float per opponent hand. It only reads the tree.
// With rake, the best and the average play of a responder are walked together:
// the opponent's reach is the same in both, so every leaf and every opponent
// decision is worked out once for the two.

#include <atomic>
#include <cstdint>

#include <tbb/task_group.h>

#include "keldor/isomorphism/isomorphism.h"
#include "keldor/memory/aligned_dynamic_fixed_array.h"
#include "keldor/training/hand_strength_tables.h"
#include "keldor/training/traversal_steps.h"
#include "keldor/tree/chance_node.h"
#include "keldor/tree/game_node.h"
#include "keldor/tree/post_flop_player_action_node.h"
#include "keldor/tree/post_flop_starting_game_state.h"

namespace Keldor {

// The trained spot a best response is computed on.
struct BestResponseSpot {
  GameNode& root;
  const PostFlopStartingGameState& state;
  const HandIndexMap& oopIndexMap;
  const HandIndexMap& ipIndexMap;
  const AlignedDynamicFixedArray<float>& oopReach;  // range weight per range index
  const AlignedDynamicFixedArray<float>& ipReach;
  const HandStrengthTables& strengthTables;
  const Isomorphism& isomorphism;
  // Sum over non-conflicting (OOP, IP) combination pairs of their weight
  // products: turns reach-weighted sums into values per deal.
  double reachNormaliser;
  bool useSimd;
};

// In chips per deal, as the trainer's utilities.
struct ExploitabilityResult {
  double exploitability;
  double oopBestResponse;
  double ipBestResponse;
};

// How the responder (the context's traverser) plays at its own decisions.
enum class ResponderPlay : std::uint8_t {
  best,     // each hand takes its best action: the best response
  average,  // each hand plays its average strategy: the value of the trained strategies
  // Both in one walk, over the one reach the two share: the values hold the
  // best response's handCount entries, then the average play's.
  bestAndAverage,
};

class TwoPlayerBestResponse {
 public:
  // A failure sets `errorFlag` and gives (0, 0, 0).
  static ExploitabilityResult calculateExploitability(tbb::task_group& subflow,
                                                      std::atomic<bool>& errorFlag,
                                                      const BestResponseSpot& spot);

  // Writes the responder's best-response value of `node` per responder hand
  // into `values` (zero-filled on entry). Failures set the error flag.
  static void findBestResponse(tbb::task_group& subflow, const TraversalContext& context,
                               AlignedDynamicFixedArray<float>& values, GameNode& node,
                               const TraversalPath& path,
                               const AlignedDynamicFixedArray<float>& opponentReach);

  // Like findBestResponse, with the responder playing `play`; for
  // bestAndAverage `values` hold two blocks of the responder's hand count.
  static void respond(ResponderPlay play, tbb::task_group& subflow, const TraversalContext& context,
                      AlignedDynamicFixedArray<float>& values, GameNode& node,
                      const TraversalPath& path,
                      const AlignedDynamicFixedArray<float>& opponentReach);

 private:
  static void calculateChanceNode(ResponderPlay play, tbb::task_group& subflow,
                                  const TraversalContext& context,
                                  AlignedDynamicFixedArray<float>& values, const ChanceNode& node,
                                  const TraversalPath& path,
                                  const AlignedDynamicFixedArray<float>& opponentReach);
  static void decisionStep(ResponderPlay play, tbb::task_group& subflow,
                           const TraversalContext& context, AlignedDynamicFixedArray<float>& values,
                           PostFlopPlayerActionNode& node, const TraversalPath& path,
                           const AlignedDynamicFixedArray<float>& opponentReach);
};

}  // namespace Keldor
