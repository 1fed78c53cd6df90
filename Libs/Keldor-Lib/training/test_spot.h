#pragma once
// Tiny spots for the trainer and best-response tests: a board, two short
// ranges, a game tree (built by hand or by the tree builder) and hand
// strengths chosen by the test rather than by the real evaluator, through a
// small rank table in the evaluator's layout. Also a reference best response
// that walks the tree once per pair of hands, with every payoff, blocker and
// chance weight written out, to check the whole-range computation against.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <tbb/task_arena.h>

#include "keldor/cards/cards.h"
#include "keldor/isomorphism/isomorphism.h"
#include "keldor/memory/aligned_dynamic_fixed_array.h"
#include "keldor/training/hand_strength_tables.h"
#include "keldor/training/two_player_cfr.h"
#include "keldor/tree/post_flop_player_action_node.h"
#include "keldor/tree/post_flop_starting_game_state.h"

namespace Keldor::Testing {

// "AhKd" -> {Ah, Kd, weight}.
RangeEntry combo(const std::string& text, float weight = 1.0F);

// Strength (larger is stronger, above 0) of hole cards on the board
// completed by `river`.
using StrengthFunction = std::function<std::int32_t(CardValue, CardValue, CardValue river)>;

// Strengths given per combination ("AhKd"), the same for every river; 1 for
// combinations not listed.
StrengthFunction fixedStrengths(const std::map<std::string, std::int32_t>& strengths);

struct SpotSetup {
  std::vector<std::string> board;  // four or five cards
  std::uint64_t pot = 100;
  std::uint64_t stack = 1000;
  double rake = 0.0;
  double rakeCap = 0.0;
  std::vector<RangeEntry> oopRange;
  std::vector<RangeEntry> ipRange;
  StrengthFunction strength;
  // Bet sizes (pot fractions) of both players on the turn and river, for a
  // tree made by the tree builder.
  std::vector<double> betSizes{};
  std::vector<double> raiseSizes{};
};

// A spot with the solver state around it. The tree starts as a root for the
// out-of-position player; tests grow it by hand or call buildTree().
class TestSpot {
 public:
  explicit TestSpot(const SpotSetup& setup);

  // The tree builder's tree of the spot, with the suit isomorphism.
  void buildTree();

  // A decision child of `parent` for `player`, with that player's hand count.
  PostFlopPlayerActionNode& addDecision(PostFlopPlayerActionNode& parent, std::uint8_t code,
                                        std::uint64_t amount, std::uint8_t player);

  // Trains on `arena`, continuing the spot's iteration count.
  void train(tbb::task_arena& arena, std::uint64_t maxIterations, float target = 0.0F,
             const TrainingProgressCallback& progress = {}, bool useSimd = true);

  // The range index of a combination for a player, -1 when not in its range.
  std::int16_t rangeIndex(std::uint64_t player, const std::string& combination) const;
  // The average strategy of `node` (A x H, index a x H + h).
  static std::vector<float> averageStrategy(PostFlopPlayerActionNode& node);

  std::uint64_t hands(std::uint64_t player) const;

  PostFlopStartingGameState state;
  HandIndexMaps maps;
  Isomorphism isomorphism;
  double reachNormaliser = 0.0;
  StrengthFunction strength;
  std::unique_ptr<PostFlopPlayerActionNode> root;

  std::atomic<double> exploitability{1.7976931348623157e308};
  std::atomic<bool> exited{true};
  std::atomic<bool> stopRequested{false};
  std::atomic<std::uint64_t> iterations{0};
};

// The strength tables every spot of a test program fills (one 57 MB block).
HandStrengthTables& sharedStrengthTables();

// Each player's range weight per range index.
AlignedDynamicFixedArray<float> rootReach(const TestSpot& spot, std::uint64_t player);

// Best-response value of every hand of `responder` (by range index) against
// the opponent's average strategy, from a walk per (responder hand, opponent
// hand) pair in double precision, without isomorphism: the spot must not
// merge any cards.
std::vector<double> referenceBestResponse(const TestSpot& spot, std::uint64_t responder);

// The same walk with the responder playing its best action, or its average
// strategy when `average` is set: the value of the trained strategies.
std::vector<double> referenceValues(const TestSpot& spot, std::uint64_t responder, bool average);

}  // namespace Keldor::Testing
