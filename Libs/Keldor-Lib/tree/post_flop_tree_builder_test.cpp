/*
 * Tests ActiveGameState's bet sizing and street transitions, then the tree builder end to end.
 * makeSpot turns a SpotShape into a starting state with the same sizes for both players on every
 * street. run executes buildTree inside a TBB arena and reports its statistics and error flag.
 * render prints a tree as compact text so whole trees can be compared as strings. tally walks a
 * built tree by the builder's counting rules, so the estimate, the build and the walk can be
 * checked against each other.
 */
#include "keldor/tree/post_flop_tree_builder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include <tbb/task_arena.h>

#include "keldor/memory/memory_report.h"
#include "keldor/tree/terminal_node.h"
#include "keldor_engine.h"

namespace Keldor {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Sizes of one street group: bets, raises and the all-in flag, the same for
// both players on every street.
struct Sizing {
  std::vector<double> bets{};
  std::vector<double> raises{};
  bool allIn = false;
};

// The defaults describe a river spot: five board cards, pot 100, stack 1000, and no rake cap,
// thresholds or action limit.
struct SpotShape {
  std::vector<CardValue> board = {4, 25, 46, 12, 37};  // 2h 8c Qs 4h Td
  std::uint64_t pot = 100;
  std::uint64_t stack = 1000;
  double rakeCap = 0.0;
  double allInThreshold = 0.0;
  double mergingThreshold = 0.0;
  std::uint64_t maxActions = 0;
  Sizing sizing{};
  std::vector<RangeEntry> range{};  // both players'
};

// Every weight is 1.0, at or above the threshold, so every combination enters the range.
std::vector<RangeEntry> fullRange() {
  std::array<double, NUM_OF_COMBINATIONS> weights;
  weights.fill(1.0);
  return rangeFromWeights(weights);
}

PostFlopStartingGameState makeSpot(const SpotShape& shape) {
  const Sizing& s = shape.sizing;
  // Arguments follow the constructor's order. Rake is always 0.0 here, and all six size groups are
  // the same Sizing.
  return {shape.board,
          shape.pot,
          shape.stack,
          0.0,
          shape.rakeCap,
          shape.allInThreshold,
          shape.mergingThreshold,
          shape.maxActions,
          shape.range,
          shape.range,
          s.bets,
          s.raises,
          s.allIn,
          s.bets,
          s.raises,
          s.allIn,
          s.bets,
          s.raises,
          s.allIn,
          s.bets,
          s.raises,
          s.allIn,
          s.bets,
          s.raises,
          s.allIn,
          s.bets,
          s.raises,
          s.allIn};
}

TEST(ActiveGameStateTest, LegalBetSizes) {
  struct Case {
    const char* name;
    SpotShape shape;
    std::vector<std::uint64_t> streetTotals;  // applied in turn, OOP first
    std::vector<std::uint64_t> expected;
  };
  // Worked cases. A pot of 10 at 0.25 is 2.5, which rounds to 3. With stack 50 and threshold 0.67,
  // 34 is at least 33.5 and becomes all-in 50. After a bet of 14 into 25, a 0.55 raise is 0.55 ×
  // 53 = 29.15, truncated to 29, for a total of 43. After 50 and 150, a 0.5 raise adds 0.5 × 400 =
  // 200 to 150, giving 350.
  const std::vector<Case> cases = {
      {"pot fractions plus all-in",
       {.sizing = {{0.75, 0.33, 0.5}, {}, true}},
       {},
       {33, 50, 75, 1000}},
      {"close sizes merge into the larger",
       {.mergingThreshold = 0.1, .sizing = {{0.5, 0.55}, {}, false}},
       {},
       {55}},
      {"distant sizes stay",
       {.mergingThreshold = 0.1, .sizing = {{0.33, 0.5}, {}, false}},
       {},
       {33, 50}},
      {"halves round away from zero", {.pot = 10, .sizing = {{0.25}, {}, false}}, {}, {3}},
      {"a bet is at least one chip", {.pot = 1, .sizing = {{0.33}, {}, false}}, {}, {1}},
      {"a negative size bets one chip", {.sizing = {{-0.5, 0.5}, {}, false}}, {}, {1, 50}},
      {"bets at the all-in threshold go all-in",
       {.stack = 50, .allInThreshold = 0.67, .sizing = {{0.33, 0.34}, {}, false}},
       {},
       {33, 50}},
      {"bets above the stack go all-in",
       {.stack = 60, .sizing = {{0.5, 2.0}, {}, false}},
       {},
       {50, 60}},
      {"raise is truncated", {.pot = 25, .sizing = {{}, {0.55}, false}}, {14}, {43}},
      {"raise is at least the minimum raise", {.sizing = {{}, {0.1}, false}}, {50}, {100}},
      {"re-raise counts the own bet", {.sizing = {{}, {0.5}, false}}, {50, 150}, {350}},
      {"raises below the cap keep the list",
       {.maxActions = 4, .sizing = {{}, {0.5}, true}},
       {10, 30},
       {110, 1000}},
      {"raises above the cap are all-in only",
       {.maxActions = 4, .sizing = {{}, {0.5}, false}},
       {10, 30, 90},
       {1000}},
      {"limits below four cap after a check and a bet",
       {.maxActions = 3, .sizing = {{}, {0.5}, false}},
       {0, 10},
       {1000}},
      {"no limit never caps", {.sizing = {{}, {0.5}, true}}, {10, 30, 90, 270}, {590, 1000}},
      {"facing all-in allows no raise", {.sizing = {{}, {0.5}, true}}, {1000}, {}},
  };
  // Facing 50, a 0.1 raise would reach only 70 and is lifted to the minimum raise of 100. With a
  // cap of four actions, totals of 10 and then 30 still allow 30 + 0.5 × 160 = 110.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PostFlopStartingGameState spot = makeSpot(c.shape);
    ActiveGameState state(spot);
    for (const std::uint64_t total : c.streetTotals) {
      // Each total is applied for whoever is to act, so the list alternates OOP and IP.
      state.applyBetting(total, state.nodeType());
    }
    // Sizes come back in ascending order.
    EXPECT_THAT(state.legalBetSizes(), ElementsAreArray(c.expected));
  }
}

TEST(ActiveGameStateTest, TransitionsCloseStreetsAndDealCards) {
  const PostFlopStartingGameState spot = makeSpot({.board = {4, 25, 46}, .stack = 100});
  ActiveGameState state(spot);
  // Check, bet 30 and call 30 close the flop, leaving OOP with 70. The pot reaches 100 + 30 + 30 =
  // 160 once the turn is dealt.
  state.applyBetting(0, 0);
  EXPECT_EQ(state.nodeType(), ActiveGameState::IP_TO_ACT);
  state.applyBetting(30, 1);
  EXPECT_EQ(state.nodeType(), ActiveGameState::OOP_TO_ACT);
  state.applyBetting(30, 0);
  EXPECT_EQ(state.nodeType(), ActiveGameState::CHANCE);
  EXPECT_EQ(state.getStack(0), 70U);

  // The deal resets street bets and the action count, and hands the action back to OOP.
  state.dealCard(1);
  EXPECT_EQ(state.board()[3], 1);
  EXPECT_EQ(state.pot(), 160U);
  EXPECT_EQ(state.getStreetBet(1), 0U);
  EXPECT_EQ(state.actionsThisStreet(), 0U);
  EXPECT_EQ(state.nodeType(), ActiveGameState::OOP_TO_ACT);

  // All-in and call close the betting: the remaining cards are dealt with no
  // decision in between.
  state.applyBetting(70, 0);
  state.applyBetting(70, 1);
  EXPECT_TRUE(state.bettingClosed());
  EXPECT_EQ(state.nodeType(), ActiveGameState::CHANCE);
  state.dealCard(2);
  // The river deal after closed betting goes straight to a terminal.
  EXPECT_EQ(state.nodeType(), ActiveGameState::TERMINAL);

  ActiveGameState folded(spot);
  // A fold at the start still leads to a deal rather than a terminal, because the board is run
  // out.
  folded.fold();
  EXPECT_EQ(folded.nodeType(), ActiveGameState::CHANCE);
}

TEST(ActiveGameStateTest, RejectsInvalidPlayersAndNodeTypes) {
  const PostFlopStartingGameState spot = makeSpot({});
  ActiveGameState state(spot);
  try {
    // Player 2 and player -1 are rejected. The two messages differ in wording and are matched
    // exactly.
    state.applyBetting(0, 2);
    ADD_FAILURE();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "player must be OOP Player or IP Player.");
  }
  try {
    state.getStack(-1);
    ADD_FAILURE();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "player must be a OOP Player or IP Player.");
  }
  state.fold();
  try {
    // After the fold the node is a deal, so asking for bet sizes fails.
    state.legalBetSizes();
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Current node type must be for oop player or ip player.");
  }
  const PostFlopStartingGameState sixCards = makeSpot({.board = {1, 2, 3, 4, 5, 6}});
  // A board of six cards is refused when the active state is built.
  EXPECT_THROW(ActiveGameState{sixCards}, std::out_of_range);
}

// Runs a build or an estimate the way the solver does: one task in an arena.
struct BuildRun {
  const PostFlopStartingGameState& spot;
  // The distinct OOP and IP hand counts show which player's count each node received.
  std::uint16_t oopHands = 3;
  std::uint16_t ipHands = 5;
  bool estimateOnly = false;
  bool useIsomorphism = false;
  const Isomorphism* isomorphism = nullptr;
  bool cancelled = false;
  int threads = 2;
};

struct BuildResult {
  BuiltTreeStats stats;
  bool error = false;
};

// The arena limits the build to r.threads workers. buildTree returns only after its tasks finish,
// so the error flag can be read afterwards.
BuildResult run(const BuildRun& r, GameNode& root) {
  const Isomorphism unused;
  std::atomic<bool> errorFlag{false};
  const std::atomic<bool> cancel{r.cancelled};
  BuildResult result;
  tbb::task_arena arena(r.threads);
  arena.execute([&] {
    tbb::task_group subflow;
    // Without an isomorphism an empty one is passed; the builder consults it only when
    // useIsomorphism is set.
    result.stats = PostFlopTreeBuilder::buildTree(
        subflow, errorFlag, root, ActiveGameState(r.spot), r.oopHands, r.ipHands, cancel,
        r.estimateOnly, r.useIsomorphism, r.isomorphism ? *r.isomorphism : unused);
  });
  result.error = errorFlag.load();
  return result;
}

// The tree in a compact text: a decision as "<player>{<action> <child>, ...}"
// with f fold, x check, c call, b bet, r raise, a all-in followed by the
// amount; a chance node as "C<number of children>"; a terminal as "T".
std::string render(const GameNode& node) {
  // Chance children sit at fixed card slots, with null for cards not dealt, so only the non-null
  // ones are counted.
  if (const auto* chance = dynamic_cast<const ChanceNode*>(&node)) {
    int count = 0;
    for (const auto& child : chance->getChildren()) {
      count += child != nullptr ? 1 : 0;
    }
    return "C" + std::to_string(count);
  }
  const auto* decision = dynamic_cast<const PostFlopPlayerActionNode*>(&node);
  if (decision == nullptr) {
    return "T";
  }
  std::string text = std::to_string(decision->getPlayer()) + "{";
  for (std::size_t k = 0; k < decision->getActionCount(); ++k) {
    const std::uint8_t code = decision->getActions()[k];
    text += k == 0 ? "" : ", ";
    // The action code indexes the letter string.
    text += "fxcb?ra"[code];
    // Fold and check carry no amount.
    if (code != FOLD && code != CHECK) {
      text += std::to_string(decision->getAmounts()[k]);
    }
    text += " " + render(*decision->getChildren()[k]);
  }
  return text + "}";
}

// River spot with pot 100 and stack 100, offering one half-pot bet of 50 plus all-in 100 and no
// raise sizes. Facing a bet leaves fold, call and all-in; facing an all-in leaves only fold and
// all-in.
TEST(PostFlopTreeBuilderTest, BuildsTheRiverTreeOfOneBetAndAllIn) {
  const PostFlopStartingGameState spot =
      makeSpot({.pot = 100, .stack = 100, .sizing = {{0.5}, {}, true}});
  // Resetting the report before and after the build keeps its figures to this tree.
  MemoryReport::reset();
  PostFlopPlayerActionNode root(0);
  const BuildResult result = run({.spot = spot}, root);
  ASSERT_FALSE(result.error);

  const std::string facingAllIn = "{f T, a100 T}";
  EXPECT_EQ(render(root), "0{x 1{x T, b50 0{f T, c50 T, a100 1" + facingAllIn + "}, a100 0" +
                              facingAllIn + "}, b50 1{f T, c50 T, a100 0" + facingAllIn +
                              "}, a100 1" + facingAllIn + "}");
  // The root is OOP with 3 hands; its check child is IP with 5.
  EXPECT_EQ(root.getHandCount(), 3);
  const auto& afterCheck = dynamic_cast<const PostFlopPlayerActionNode&>(*root.getChildren()[0]);
  EXPECT_EQ(afterCheck.getHandCount(), 5);

  // Four OOP decisions with ten actions in all, four IP decisions with ten;
  // the root itself is not counted.
  EXPECT_EQ(result.stats.actionNodes, 7U);
  EXPECT_EQ(result.stats.chanceNodes, 0U);
  // The 20 actions, minus the 7 that lead to decisions, leave 13 terminals.
  EXPECT_EQ(result.stats.terminalNodes, 13U);
  // Ten OOP actions × 3 hands and ten IP actions × 5 hands, at 8 bytes here and 2 bytes below.
  EXPECT_EQ(result.stats.regretBufferBytes, 8U * (10 * 3 + 10 * 5));
  EXPECT_EQ(result.stats.otherBufferBytes, 2U * (10 * 3 + 10 * 5));
  // treeBytes adds 640 and 160 bytes of buffers, 136 bytes per counted action node and 8 per
  // terminal: 640 + 160 + 952 + 104 = 1856.
  EXPECT_EQ(result.stats.treeBytes(), 640U + 160U + 136U * 7 + 8U * 13);

  // The child lists of the twenty actions take 1 + 8 + 4 bytes each, with no
  // spare capacity although the builder sizes each list before filling it.
  testing::internal::CaptureStdout();
  MemoryReport::print();
  // 952 bytes is 7 × 136, and 260 bytes is 20 × 13.
  EXPECT_THAT(testing::internal::GetCapturedStdout(),
              HasSubstr("PostFlopPlayerActionNode: 0.000952MB\n"
                        "PostFlopPlayerActionNode - Range: 0MB\n"
                        "PostFlopPlayerActionNode - EVs: 0MB\n"
                        "PostFlopPlayerActionNode - Miscelaneous: 0.00026MB\n"));
  MemoryReport::reset();
}

// The tree keeps amounts in 32 bits: a final pot (pot plus both stacks) of
// exactly the limit builds to the chip; past it no state, so no tree, is made.
TEST(PostFlopTreeBuilderTest, ChipAmountsUpToWhatATreeHolds) {
  const std::uint64_t stack = 2'147'483'000;
  const SpotShape atLimit{.pot = KELDOR_MAX_CHIPS - 2 * stack,  // 1295
                          .stack = stack,
                          .rakeCap = static_cast<double>(KELDOR_MAX_CHIPS),
                          .sizing = {{0.5}, {}, true}};
  const PostFlopStartingGameState spot = makeSpot(atLimit);
  PostFlopPlayerActionNode root(0);
  ASSERT_FALSE(run({.spot = spot}, root).error);
  const std::string allIn = "a2147483000", facingAllIn = "{f T, " + allIn + " T}";
  // Half of the 1295 pot is 647.5, which rounds away from zero to the 648 bets below.
  EXPECT_EQ(render(root), "0{x 1{x T, b648 0{f T, c648 T, " + allIn + " 1" + facingAllIn + "}, " +
                              allIn + " 0" + facingAllIn + "}, b648 1{f T, c648 T, " + allIn +
                              " 0" + facingAllIn + "}, " + allIn + " 1" + facingAllIn + "}");

  // Each variant goes one past the limit in one field (pot, stack or rake cap), or uses a stack
  // whose doubling wraps.
  SpotShape potBeyond = atLimit, stackBeyond = atLimit, capBeyond = atLimit, doubled = atLimit;
  potBeyond.pot += 1;
  stackBeyond.stack += 1;
  capBeyond.rakeCap += 1.0;
  doubled.stack = std::uint64_t{1} << 63;  // twice it wraps to 0
  for (const SpotShape* beyond : {&potBeyond, &stackBeyond, &capBeyond, &doubled}) {
    const PostFlopStartingGameState refused = makeSpot(*beyond);
    // The limit is enforced when the active state is built from the spot.
    EXPECT_THROW(ActiveGameState{refused}, std::out_of_range);
  }
}

TEST(PostFlopTreeBuilderTest, FoldBeforeTheRiverRunsOutTheBoard) {
  // Rainbow flop: no two suits share a pattern, so every undealt card is dealt.
  const PostFlopStartingGameState spot = makeSpot({.board = {4, 25, 46}, .sizing = {{}, {}, true}});
  PostFlopPlayerActionNode root(0);
  const BuildResult result = run({.spot = spot}, root);
  ASSERT_FALSE(result.error);

  // With no sizes, only check and all-in are offered. Root child 1 is OOP's all-in, and IP's first
  // reply, the fold, leads to the turn deal.
  const auto& afterAllIn = dynamic_cast<const PostFlopPlayerActionNode&>(*root.getChildren()[1]);
  const auto& turn = dynamic_cast<const ChanceNode&>(*afterAllIn.getChildren()[0]);
  EXPECT_FALSE(turn.getDealsRiver());
  // 52 cards minus 3 on the flop leave 49 turns, and slot card - 1 holds each card's child.
  EXPECT_EQ(render(turn), "C49");
  for (const CardValue flopCard : {4, 25, 46}) {
    EXPECT_EQ(turn.getChildren()[flopCard - 1], nullptr);
  }
  const auto& river = dynamic_cast<const ChanceNode&>(*turn.getChildren()[0]);
  EXPECT_TRUE(river.getDealsRiver());
  // After card 1 on the turn, 48 rivers remain. River slot 1 is card 2, which leads straight to a
  // terminal.
  EXPECT_EQ(render(river), "C48");
  EXPECT_NE(dynamic_cast<const TerminalNode*>(river.getChildren()[1].get()), nullptr);
}

// Counts a built tree by the statistics' rules: only children of decisions
// count as nodes; every decision has a buffer of 8 bytes per action and hand.
void tally(const GameNode& node, bool counted, std::uint16_t oopHands, std::uint16_t ipHands,
           BuiltTreeStats& stats) {
  if (const auto* chance = dynamic_cast<const ChanceNode*>(&node)) {
    stats.chanceNodes += counted ? 1 : 0;
    for (const auto& child : chance->getChildren()) {
      if (child != nullptr) {
        tally(*child, false, oopHands, ipHands, stats);
      }
    }
  } else if (const auto* decision = dynamic_cast<const PostFlopPlayerActionNode*>(&node)) {
    stats.actionNodes += counted ? 1 : 0;
    // Player 0 uses the OOP hand count and player 1 the IP hand count.
    const std::uint64_t hands = decision->getPlayer() == 0 ? oopHands : ipHands;
    stats.regretBufferBytes += 8 * hands * decision->getActionCount();
    stats.otherBufferBytes += 2 * hands * decision->getActionCount();
    for (const auto& child : decision->getChildren()) {
      tally(*child, true, oopHands, ipHands, stats);
    }
  } else {
    stats.terminalNodes += counted ? 1 : 0;
  }
}

// Four-card board with full ranges, two bet sizes, a raise and all-in, run on four threads so the
// statistics are accumulated concurrently.
TEST(PostFlopTreeBuilderTest, EstimateCountsWhatTheBuildCreates) {
  const PostFlopStartingGameState spot = makeSpot({.board = {44, 48, 52, 1},  // Qh Kh Ah 2c
                                                   .pot = 60,
                                                   .stack = 170,
                                                   .sizing = {{0.33, 0.75}, {0.6}, true},
                                                   .range = fullRange()});
  Isomorphism isomorphism;
  // Computed once from the spot and shared by both runs.
  isomorphism.compute(spot);

  std::vector<std::uint64_t> terminalNodes;
  for (const bool useIsomorphism : {false, true}) {
    SCOPED_TRACE(useIsomorphism ? "isomorphic deals skipped" : "every deal built");
    PostFlopPlayerActionNode root(0);
    const BuildRun build{
        .spot = spot, .useIsomorphism = useIsomorphism, .isomorphism = &isomorphism, .threads = 4};
    const BuildResult built = run(build, root);
    ASSERT_FALSE(built.error);
    BuiltTreeStats counted;
    tally(root, false, build.oopHands, build.ipHands, counted);
    // The build's statistics equal a fresh walk over the tree it produced.
    EXPECT_EQ(built.stats, counted);

    PostFlopPlayerActionNode throwAway(0);
    BuildRun estimate = build;
    estimate.estimateOnly = true;
    const BuildResult estimated = run(estimate, throwAway);
    ASSERT_FALSE(estimated.error);
    // The estimate, run over a single throw-away node, reports the same numbers as the real build.
    EXPECT_EQ(estimated.stats, built.stats);
    // The estimate added no children to the throw-away node.
    EXPECT_EQ(throwAway.getActionCount(), 0U);
    terminalNodes.push_back(built.stats.terminalNodes);
  }
  // Spade rivers are copies of diamond ones and get no subtree of their own.
  EXPECT_LT(terminalNodes[1], terminalNodes[0]);
}

TEST(PostFlopTreeBuilderTest, CancelledOrFailedBuildsReturnZeros) {
  const PostFlopStartingGameState spot = makeSpot({.sizing = {{0.5}, {0.5}, true}});
  PostFlopPlayerActionNode root(0);
  // A cancel set before the start stops at the root, giving zero statistics and no error.
  const BuildResult cancelled = run({.spot = spot, .estimateOnly = true, .cancelled = true}, root);
  EXPECT_FALSE(cancelled.error);
  EXPECT_EQ(cancelled.stats, BuiltTreeStats{});

  // A chance node where the state wants a decision: the failure stays inside
  // the build and only sets the error flag.
  ChanceNode wrongKind(false);
  // Casting the root to a decision node throws. build catches the exception, so only the flag
  // reports the failure.
  const BuildResult failed = run({.spot = spot}, wrongKind);
  EXPECT_TRUE(failed.error);
  EXPECT_EQ(failed.stats, BuiltTreeStats{});
}

}  // namespace
}  // namespace Keldor
