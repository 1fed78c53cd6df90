/*
 * Computes the per-hand values shown for a river decision node. A best response, run with
 * ResponderPlay::average, fills one value per traverser hand. computeNodeEvs then turns those
 * values into the EVs returned, using the board, both players' hands, the opponent's reach and the
 * betting.
 */
#include "keldor/solver/river_display_values.h"

#include <stdexcept>

#include <tbb/task_group.h>

#include "keldor/best_response/two_player_best_response.h"
#include "keldor/training/node_display_values.h"

namespace Keldor {

AlignedDynamicFixedArray<float> riverDisplayValues(
    const TraversalContext& context, const RangeHands& hands, PostFlopPlayerActionNode& node,
    const TraversalPath& path, const AlignedDynamicFixedArray<float>& opponentReach) {
  AlignedDynamicFixedArray<float> values(context.handCount);
  tbb::task_group subflow;
  TwoPlayerBestResponse::respond(ResponderPlay::average, subflow, context, values, node, path,
                                 opponentReach);
  // The flag is checked before any EV is built, so a failed response throws rather than yielding
  // EVs from its values.
  if (context.errorFlag.load()) {
    throw std::runtime_error("The river display values could not be computed.");
  }
  AlignedDynamicFixedArray<float> evs(context.handCount);
  computeNodeEvs(evs, node, values, path.board, hands.of(context.traverser),
                 hands.of(1 - context.traverser), opponentReach, path.betting);
  return evs;
}

}  // namespace Keldor
