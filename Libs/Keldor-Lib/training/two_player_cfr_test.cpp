#include "keldor/training/two_player_cfr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <tbb/task_arena.h>

#include "hand_tables_test_support.h"
#include "keldor/memory/locked_arena.h"
#include "keldor/solver/river_display_values.h"
#include "keldor/tree/action_type.h"
#include "keldor/tree/terminal_node.h"
#include "test_spot.h"

namespace Keldor {
namespace {

using Testing::combo;
using Testing::SpotSetup;
using Testing::TestSpot;

constexpr double LARGEST_DOUBLE = std::numeric_limits<double>::max();

struct Progress {
  double exploitability;
  double remainingSeconds;
  bool finished;
};

class TwoPlayerCFRTest : public testing::Test {
 protected:
  void SetUp() override { LockedArena::reserve(std::uint64_t{16} << 20); }
  void TearDown() override { LockedArena::release(); }

  static TrainingProgressCallback recordInto(std::vector<Progress>& reports) {
    return [&reports](double exploitability, double remaining, bool finished) {
      reports.push_back({exploitability, remaining, finished});
    };
  }

  tbb::task_arena arena{2};
};

// A river where the out-of-position player holds only a bluff-catcher and
// checks, and the player in position holds the nuts or air and may bet the
// pot. With a pot-size bet the bettor bluffs half as often as it value-bets
// (bluffs are a third of its bets, the caller's pot odds), and the caller
// calls half the time (pot / (pot + bet)), which leaves a bluff indifferent.
struct BluffCatcherRiver {
  static SpotSetup setup(double rake = 0.0) {
    return {.board = {"2c", "7d", "9h", "Js", "Kc"},
            .pot = 100,
            .rake = rake,
            .oopRange = {combo("QhQd")},
            .ipRange = {combo("AsAh"), combo("3c4d")},
            .strength = Testing::fixedStrengths({{"QhQd", 50}, {"AsAh", 100}, {"3c4d", 10}})};
  }

  explicit BluffCatcherRiver(double rake = 0.0) : spot(setup(rake)) {
    bettor = &spot.addDecision(*spot.root, CHECK, 0, 1);
    bettor->addTerminalChild(CHECK, 0);
    caller = &spot.addDecision(*bettor, BET, 100, 0);
    caller->addTerminalChild(FOLD, 0);
    caller->addTerminalChild(CALL, 100);
  }

  float betFrequency(const std::string& hand) {
    const std::vector<float> strategy = TestSpot::averageStrategy(*bettor);
    return strategy[bettor->getHandCount() + spot.rangeIndex(1, hand)];
  }
  float callFrequency() { return TestSpot::averageStrategy(*caller)[1]; }
  // What a node query shows at the root (a river decision).
  AlignedDynamicFixedArray<float> rootDisplayValues() {
    std::atomic<bool> errorFlag{false};
    const TraversalContext context{errorFlag,        0,
                                   spot.hands(0),    spot.maps.oop,
                                   spot.maps.ip,     Testing::sharedStrengthTables(),
                                   spot.isomorphism, true};
    return riverDisplayValues(context, buildRangeHands(spot.maps.oop, spot.maps.ip), *spot.root,
                              TraversalPath::atRoot(spot.state), Testing::rootReach(spot, 1));
  }

  TestSpot spot;
  PostFlopPlayerActionNode* bettor;
  PostFlopPlayerActionNode* caller;
};

TEST_F(TwoPlayerCFRTest, BluffCatcherRiverConvergesToTheTextbookEquilibrium) {
  BluffCatcherRiver game;
  std::vector<Progress> reports;
  game.spot.train(arena, 1000, 0.0F, recordInto(reports));

  EXPECT_LT(game.spot.exploitability.load(), 0.05);  // percent of the pot
  EXPECT_NEAR(game.betFrequency("AsAh"), 1.0, 0.01);
  EXPECT_NEAR(game.betFrequency("3c4d"), 0.5, 0.02);
  EXPECT_NEAR(game.callFrequency(), 0.5, 0.02);

  // Between two restarts of the average strategy (at every power of 4 the
  // strategy sums start again from the current strategy, and the measurement
  // jumps), once the measurements fall they never climb back far.
  double best = LARGEST_DOUBLE;
  std::uint64_t window = 0;
  for (std::uint64_t t = 10; t < 1000; t += 10) {
    std::uint64_t restart = 1;
    while (restart * 4 <= t) {
      restart *= 4;
    }
    if (restart != window) {
      window = restart;
      best = LARGEST_DOUBLE;
    }
    const double measured = reports[t + 1].exploitability;  // reported before iteration t + 1
    EXPECT_LE(measured, 2.0 * best + 0.05) << "check at t = " << t;
    best = std::min(best, measured);
  }
}

TEST_F(TwoPlayerCFRTest, RakedBluffCatcherRiverBluffsAtTheRakedIndifference) {
  // With 5 % rake a called pot of 300 pays the winner 300 / 2 - 15 and costs
  // the loser 150, while a fold costs 50 and the raked pot of 100 pays the
  // bettor 50 - 5. The caller is indifferent when bluffs are 100 / (300 x
  // 0.95) of the bets, so the bettor's air bluffs 100 / 185 of the time; the
  // bettor's air (check: -50; bet: -150 called, +45 not) is indifferent when
  // the caller calls 95 / 195 of the time: a bluff risks 100 to win 95.
  BluffCatcherRiver game(0.05);
  std::vector<Progress> reports;
  game.spot.train(arena, 1000, 0.0F, recordInto(reports));

  EXPECT_LT(game.spot.exploitability.load(), 0.05);
  EXPECT_NEAR(game.betFrequency("AsAh"), 1.0, 0.01);
  EXPECT_NEAR(game.betFrequency("3c4d"), 100.0 / 185.0, 0.01);
  EXPECT_NEAR(game.callFrequency(), 95.0 / 195.0, 0.01);
  // The bluff-catcher collects 100 less the 5 of rake when the air checks
  // (85 / 370 of deals) and breaks even against a bet.
  const float rootEv = game.rootDisplayValues()[0];
  EXPECT_NEAR(rootEv, 95.0 * 85.0 / 370.0, 0.01);
  // The measurements fall toward 0 as training converges.
  EXPECT_LT(reports.back().exploitability, reports[101].exploitability);
}

TEST_F(TwoPlayerCFRTest, ResumedTrainingContinuesTheCountAndTheDiscounts) {
  // Split in two calls on one thread, or in one call on two threads: the same
  // iterations with the same discounts give the same strategies to the bit.
  BluffCatcherRiver resumed;
  tbb::task_arena oneThread(1);
  resumed.spot.train(oneThread, 23);
  EXPECT_EQ(resumed.spot.iterations.load(), 23U);
  resumed.spot.train(oneThread, 41);
  EXPECT_EQ(resumed.spot.iterations.load(), 41U);

  BluffCatcherRiver straight;
  straight.spot.train(arena, 41);
  EXPECT_EQ(TestSpot::averageStrategy(*resumed.bettor),
            TestSpot::averageStrategy(*straight.bettor));
  EXPECT_EQ(TestSpot::averageStrategy(*resumed.caller),
            TestSpot::averageStrategy(*straight.caller));
  EXPECT_EQ(resumed.spot.exploitability.load(), straight.spot.exploitability.load());
}

TEST_F(TwoPlayerCFRTest, ScalarLoopsTrainLikeTheVectorKernels) {
  BluffCatcherRiver vector;
  vector.spot.train(arena, 200);
  BluffCatcherRiver scalar;
  scalar.spot.train(arena, 200, 0.0F, {}, false);
  EXPECT_NEAR(scalar.betFrequency("3c4d"), vector.betFrequency("3c4d"), 1e-4);
  EXPECT_NEAR(scalar.callFrequency(), vector.callFrequency(), 1e-4);
  EXPECT_NEAR(scalar.spot.exploitability.load(), vector.spot.exploitability.load(), 1e-3);
}

TEST_F(TwoPlayerCFRTest, IterationLimitAndProgressReports) {
  BluffCatcherRiver game;
  std::vector<Progress> reports;
  testing::internal::CaptureStdout();
  game.spot.train(arena, 25, 0.0F, recordInto(reports));
  const std::string output = testing::internal::GetCapturedStdout();

  EXPECT_EQ(game.spot.iterations.load(), 25U);
  EXPECT_TRUE(game.spot.exited.load());
  ASSERT_EQ(reports.size(), 26U);
  // Before the first iteration: the initial exploitability and no estimate.
  EXPECT_EQ(reports[0].exploitability, LARGEST_DOUBLE);
  EXPECT_EQ(reports[0].remainingSeconds, 0.0);
  EXPECT_LT(reports[1].exploitability, LARGEST_DOUBLE);  // measured at t = 0
  for (std::size_t i = 0; i < 25; ++i) {
    EXPECT_FALSE(reports[i].finished);
    EXPECT_EQ(reports[i].remainingSeconds, 0.0);  // no target, no estimate
  }
  EXPECT_TRUE(reports[25].finished);
  EXPECT_NE(output.find("Iterations Run: 25\n"), std::string::npos);

  // The limit is already reached: nothing runs, the final report still comes.
  reports.clear();
  game.spot.train(arena, 25, 0.0F, recordInto(reports));
  EXPECT_EQ(game.spot.iterations.load(), 25U);
  ASSERT_EQ(reports.size(), 1U);
  EXPECT_TRUE(reports[0].finished);
}

TEST_F(TwoPlayerCFRTest, StopRequestEndsTrainingBeforeTheNextIteration) {
  BluffCatcherRiver game;
  std::vector<Progress> reports;
  game.spot.stopRequested.store(true);
  testing::internal::CaptureStdout();
  game.spot.train(arena, 0, 0.0F, recordInto(reports));
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Iterations Run: 0\n"), std::string::npos);
  EXPECT_EQ(game.spot.iterations.load(), 0U);
  EXPECT_TRUE(game.spot.exited.load());
  ASSERT_EQ(reports.size(), 1U);
  EXPECT_TRUE(reports[0].finished);

  // A stop requested from the progress report of iteration 5.
  game.spot.stopRequested.store(false);
  reports.clear();
  game.spot.train(arena, 0, 0.0F, [&](double exploitability, double remaining, bool finished) {
    reports.push_back({exploitability, remaining, finished});
    if (reports.size() == 6) {
      game.spot.stopRequested.store(true);
    }
  });
  EXPECT_EQ(game.spot.iterations.load(), 6U);
}

TEST_F(TwoPlayerCFRTest, TargetExploitabilityStopsTrainingAndEndsTheEstimate) {
  BluffCatcherRiver game;
  std::vector<Progress> reports;
  game.spot.train(arena, 0, 0.5F, recordInto(reports));
  const double reached = game.spot.exploitability.load();
  EXPECT_LT(reached - 0.01, 0.5);
  EXPECT_GE(game.spot.iterations.load(), 11U);      // the first sample is taken at t = 10
  EXPECT_EQ(game.spot.iterations.load() % 10, 1U);  // stops right after a check
  ASSERT_FALSE(reports.empty());
  const Progress& last = reports.back();
  EXPECT_TRUE(last.finished);
  EXPECT_EQ(last.exploitability, reached);
  if (reached <= 0.5) {
    EXPECT_EQ(last.remainingSeconds, 0.0);
  }
  // Samples from t = 10 on give estimates; none is negative.
  EXPECT_GT(reports[11].remainingSeconds, 0.0);
  for (const Progress& report : reports) {
    EXPECT_GE(report.remainingSeconds, 0.0);
  }
}

TEST_F(TwoPlayerCFRTest, TargetRuleLeavesWithinAHundredthOfThePot) {
  struct Case {
    double exploitability;
    std::uint64_t iterations;
  };
  const Case cases[] = {{0.509, 0}, {0.511, 1}};
  for (const Case& c : cases) {
    BluffCatcherRiver game;
    game.spot.exploitability.store(c.exploitability);
    game.spot.train(arena, 1, 0.5F);
    EXPECT_EQ(game.spot.iterations.load(), c.iterations) << "at " << c.exploitability;
  }
}

// Every combination of the classes of `ranks` ("AA", "JTs") at `weight`.
std::vector<RangeEntry> classes(const std::vector<std::string>& ranks) {
  const std::string suits = "cdsh";
  std::vector<RangeEntry> range;
  for (const std::string& hand : ranks) {
    for (std::size_t s1 = 0; s1 < 4; ++s1) {
      for (std::size_t s2 = 0; s2 < 4; ++s2) {
        const bool pair = hand[0] == hand[1];
        const bool suited = hand.size() == 3;
        if ((pair && s2 <= s1) || (suited && s1 != s2)) {
          continue;
        }
        range.push_back(combo(std::string{hand[0], suits[s1], hand[1], suits[s2]}));
      }
    }
  }
  return range;
}

TEST_F(TwoPlayerCFRTest, IsomorphicRiversTrainLikeDealtOnes) {
  // Diamonds and spades are missing from the board and both ranges treat them
  // alike, so a river spade is trained as its diamond with hands renamed.
  // Nudging one weight breaks the symmetry and every river is dealt; the two
  // spots must train alike.
  SpotSetup setup{.board = {"Kh", "7h", "2h", "9c"},
                  .pot = 60,
                  .stack = 200,
                  .oopRange = classes({"AA", "QQ", "JTs"}),
                  .ipRange = classes({"KK", "88", "65s"}),
                  .strength =
                      [](CardValue c1, CardValue c2, CardValue river) {
                        const auto rank = [](CardValue c) { return (c - 1) / 4; };
                        const int pair = rank(c1) == rank(river) || rank(c2) == rank(river);
                        return 1 + 100 * pair + 7 * std::max(rank(c1), rank(c2)) +
                               std::min(rank(c1), rank(c2));
                      },
                  .betSizes = {0.75},
                  .raiseSizes = {1.0}};
  TestSpot merged(setup);
  setup.oopRange.front().weight = 0.999999F;
  TestSpot dealt(setup);
  const CardValue turn = test::card("9c");
  ASSERT_LT(merged.isomorphism.getDealCards(true, turn).size(),
            dealt.isomorphism.getDealCards(true, turn).size());

  for (TestSpot* spot : {&merged, &dealt}) {
    spot->buildTree();
    spot->train(arena, 31);
  }
  EXPECT_NEAR(merged.exploitability.load(), dealt.exploitability.load(),
              1e-3 * dealt.exploitability.load());
  const std::vector<float> mergedRoot = TestSpot::averageStrategy(*merged.root);
  const std::vector<float> dealtRoot = TestSpot::averageStrategy(*dealt.root);
  ASSERT_EQ(mergedRoot.size(), dealtRoot.size());
  for (std::size_t i = 0; i < mergedRoot.size(); ++i) {
    EXPECT_NEAR(mergedRoot[i], dealtRoot[i], 1e-4) << "entry " << i;
  }
}

class ForeignNode : public GameNode {};

TEST_F(TwoPlayerCFRTest, FailuresEndTrainingWithAnErrorAndExited) {
  SpotSetup emptyRange = BluffCatcherRiver::setup();
  emptyRange.oopRange = {combo("2c3c")};  // blocked by the board: no hand left
  TestSpot withoutHands(emptyRange);
  BluffCatcherRiver game;
  ForeignNode foreignRoot;
  struct Case {
    const char* name;
    TestSpot& spot;
    GameNode& root;
  };
  const Case cases[] = {{"empty range", withoutHands, *withoutHands.root},
                        {"node of another kind", game.spot, foreignRoot}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestSpot& spot = c.spot;
    bool reported = false;
    try {
      TwoPlayerCFR::train(arena, c.root, 5, 0.0F, spot.state, spot.maps.oop, spot.maps.ip,
                          Testing::sharedStrengthTables(), spot.isomorphism, spot.reachNormaliser,
                          spot.exploitability, spot.exited, spot.stopRequested, spot.iterations,
                          true, [&](double, double, bool finished) { reported |= finished; });
      ADD_FAILURE() << "training did not fail";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "Solver has thrown an error.");
    }
    EXPECT_TRUE(spot.exited.load());
    EXPECT_EQ(spot.iterations.load(), 0U);  // a failed iteration is not counted
    EXPECT_FALSE(reported);                 // failures skip the final report
  }
}

// An exploitability that is not a finite number measures nothing: training
// that meets one, measured by its own check or left by an earlier run, fails
// and never reports a finish, with or without a target.
TEST_F(TwoPlayerCFRTest, AnExploitabilityThatIsNotANumberFailsTraining) {
  constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double INF = std::numeric_limits<double>::infinity();
  SpotSetup neverMeet = BluffCatcherRiver::setup();
  neverMeet.ipRange = {combo("QhQs"), combo("Qd3c")};  // each holds a card of QhQd
  const struct {
    const char* name;
    SpotSetup setup;
    double exploitability;  // on entry
    float target;
  } cases[] = {
      {"NaN on entry", BluffCatcherRiver::setup(), NaN, 0.5F},
      {"infinity on entry", BluffCatcherRiver::setup(), INF, 0.0F},
      {"ranges that never meet", neverMeet, LARGEST_DOUBLE, 0.5F},
      {"ranges that never meet, no target", neverMeet, LARGEST_DOUBLE, 0.0F},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestSpot spot(c.setup);
    spot.addDecision(*spot.root, CHECK, 0, 1).addTerminalChild(CHECK, 0);
    spot.exploitability.store(c.exploitability);
    std::vector<Progress> reports;
    try {
      spot.train(arena, 50, c.target, recordInto(reports));
      ADD_FAILURE() << "training did not fail";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "Solver has thrown an error.");
    }
    EXPECT_TRUE(spot.exited.load());
    EXPECT_LE(spot.iterations.load(), 1U);
    EXPECT_TRUE(
        std::none_of(reports.begin(), reports.end(), [](const Progress& r) { return r.finished; }));
  }
}

}  // namespace
}  // namespace Keldor
