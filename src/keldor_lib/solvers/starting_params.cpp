/*
 * Builds the default spot and its preflop ranges. range_from_percent turns a fraction into weights
 * by walking PREFLOP_HAND_ORDER from the start and setting every combination of each class it
 * takes to 1.0. default_starting_params fills every field of the spot, both ranges included, from
 * fixed values.
 */
#include "starting_params.h"

#include "hand_classes.h"
#include "host_services.h"

namespace keldor {

// clang-format off
const std::array<std::uint8_t, 169> PREFLOP_HAND_ORDER = {
    0, 1, 13, 2, 91, 3, 14, 4, 92, 5, 15, 6, 16,
    93, 7, 8, 94, 17, 9, 18, 25, 10, 95, 19, 26, 21,
    96, 20, 22, 11, 27, 97, 23, 103, 24, 99, 98, 100, 104,
    36, 101, 12, 28, 102, 105, 37, 29, 30, 46, 106, 31, 114,
    38, 32, 107, 33, 115, 108, 34, 35, 39, 109, 47, 110, 116,
    124, 111, 40, 55, 41, 112, 48, 42, 113, 117, 43, 125, 44,
    56, 49, 118, 45, 119, 63, 120, 126, 133, 50, 57, 51, 121,
    52, 127, 122, 64, 134, 53, 58, 123, 54, 70, 128, 141, 135,
    65, 129, 59, 60, 71, 130, 136, 142, 61, 76, 66, 131, 62,
    148, 72, 143, 137, 132, 77, 67, 138, 81, 149, 68, 73, 144,
    139, 154, 69, 78, 85, 140, 150, 82, 74, 145, 155, 75, 79,
    146, 159, 86, 83, 151, 147, 88, 156, 80, 163, 160, 87, 84,
    152, 89, 153, 157, 164, 161, 90, 166, 158, 165, 162, 167, 168,
};
// clang-format on

ReadResult<std::vector<double>> range_from_percent(double x) {
  // Written as a negated test so that NaN fails as well; 0 is refused and 1 is allowed.
  if (!(x > 0.0 && x <= 1.0)) {
    return ReadResult<std::vector<double>>::failure("Percent must be between 0 and 1");
  }
  // The cast truncates rather than rounds: with 169 classes, 0.45 takes 76 (from 76.05) and 0.55
  // takes 92 (from 92.95), and every class after that position keeps weight 0.
  const auto classes = static_cast<std::size_t>(x * static_cast<double>(NUM_OF_HAND_CLASSES));
  std::vector<double> weights(NUM_OF_COMBINATIONS, 0.0);
  for (std::size_t position = 0; position < classes; ++position) {
    const CombinationRun run = combinations_of_class(PREFLOP_HAND_ORDER[position]);
    // The class's combinations are taken as the run.count entries starting at run.first, so a
    // single fill covers the whole class.
    std::fill_n(weights.begin() + static_cast<std::ptrdiff_t>(run.first), run.count, 1.0);
  }
  return weights;
}

namespace {

std::vector<double> default_range(double x) {
  ReadResult<std::vector<double>> range = range_from_percent(x);
  // Only the fixed fractions below reach this call, and both pass the check, so a failure is
  // treated as fatal.
  if (!range.ok()) {
    panic(range.error());
  }
  return std::move(range).value();
}

std::vector<Bet> default_sizes() {
  return {Bet{0.55, PERCENT}};
}

}  // namespace

IPostFlopStartingParameters default_starting_params() {
  IPostFlopStartingParameters params;
  params.startingPot = 25;
  params.effectiveStack = 50;
  params.rake = 0.0;
  params.rakeCap = 0;
  params.allInThreshold = 0.67;
  params.mergingThreshold = 0.1;
  params.maxNumberOfActions = 4;
  params.targetExploitability = 0.5;
  params.board = {52, 40, 34, 26, 44};
  params.oopRange = default_range(0.45);
  params.ipRange = default_range(0.55);
  // All twelve bet and raise lists, for both players on every street, get their own copy of the
  // single bet from default_sizes.
  for (auto* sizes :
       {&params.oopFlopBets, &params.oopFlopRaises, &params.oopTurnBets, &params.oopTurnRaises,
        &params.oopRiverBets, &params.oopRiverRaises, &params.ipFlopBets, &params.ipFlopRaises,
        &params.ipTurnBets, &params.ipTurnRaises, &params.ipRiverBets, &params.ipRiverRaises}) {
    *sizes = default_sizes();
  }
  // Both players may go all-in on every street.
  for (bool* all_in : {&params.oopFlopAllIn, &params.oopTurnAllIn, &params.oopRiverAllIn,
                       &params.ipFlopAllIn, &params.ipTurnAllIn, &params.ipRiverAllIn}) {
    *all_in = true;
  }
  return params;
}

// The lists are values, so a copy is already deep; the name is where callers
// say that they take one.
IPostFlopStartingParameters clone_starting_params(const IPostFlopStartingParameters& params) {
  return params;
}

}  // namespace keldor
