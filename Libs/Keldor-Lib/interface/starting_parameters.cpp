/*
 * Copies the host's flat parameter record, whose arrays arrive as pointer and length pairs, into
 * the engine's PostFlopStartingGameState. The resulting state holds its own vectors and keeps no
 * pointer into host buffers. The board, both ranges and every bet and raise list are each
 * converted by a helper and passed positionally.
 */
#include "starting_parameters.h"

#include <span>
#include <vector>

namespace Keldor {

namespace {

// A zero length gives an empty vector without reading the pointer, so a null pointer is accepted
// there; otherwise exactly length doubles are copied.
std::vector<double> sizesOf(const double* sizes, std::uint64_t length) {
  return length == 0 ? std::vector<double>{} : std::vector<double>(sizes, sizes + length);
}

// Reads exactly NUM_OF_COMBINATIONS weights, one per combination, and lets rangeFromWeights build
// the entries.
std::vector<RangeEntry> rangeOf(const double* weights) {
  return rangeFromWeights(
      std::span<const double, NUM_OF_COMBINATIONS>(weights, NUM_OF_COMBINATIONS));
}

}  // namespace

PostFlopStartingGameState startingGameStateFromParameters(const EngineStartingParameters& p) {
  std::vector<CardValue> board = p.boardLength == 0
                                     ? std::vector<CardValue>{}
                                     : std::vector<CardValue>(p.board, p.board + p.boardLength);
  // The initializers are positional, so their order must match the state's fields; an integer flag
  // becomes true for any nonzero value, and rakeCap is widened to double.
  return {std::move(board),
          p.startingPot,
          p.effectiveStack,
          p.rake,
          static_cast<double>(p.rakeCap),
          p.allInThreshold,
          p.mergingThreshold,
          p.maxNumberOfActions,
          rangeOf(p.oopRange),
          rangeOf(p.ipRange),
          sizesOf(p.oopFlopBets, p.oopFlopBetsLength),
          sizesOf(p.oopFlopRaises, p.oopFlopRaisesLength),
          p.oopFlopAllIn != 0,
          sizesOf(p.oopTurnBets, p.oopTurnBetsLength),
          sizesOf(p.oopTurnRaises, p.oopTurnRaisesLength),
          p.oopTurnAllIn != 0,
          sizesOf(p.oopRiverBets, p.oopRiverBetsLength),
          sizesOf(p.oopRiverRaises, p.oopRiverRaisesLength),
          p.oopRiverAllIn != 0,
          sizesOf(p.ipFlopBets, p.ipFlopBetsLength),
          sizesOf(p.ipFlopRaises, p.ipFlopRaisesLength),
          p.ipFlopAllIn != 0,
          sizesOf(p.ipTurnBets, p.ipTurnBetsLength),
          sizesOf(p.ipTurnRaises, p.ipTurnRaisesLength),
          p.ipTurnAllIn != 0,
          sizesOf(p.ipRiverBets, p.ipRiverBetsLength),
          sizesOf(p.ipRiverRaises, p.ipRiverRaisesLength),
          p.ipRiverAllIn != 0};
}

}  // namespace Keldor
