/*
 * Tests terminal evaluation on a fixed river: first showdownPayoffs against hand-worked rake
 * cases, then evaluateTerminal through the TerminalTest fixture on random ranges and reach.
 * prepare() must run first; it builds the index maps, strength tables, opponent reach and a
 * per-combination strength table that the brute-force checker expectPairwise() reads. Showdowns
 * and folds are checked against that pairwise sum within a tolerance, and the unraked showdown
 * against a reference merge sweep to the bit. The zero-reach, combined fold-and-showdown and
 * missing-river cases are checked against exact values.
 */
#include "keldor/training/terminal_evaluation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "hand_tables_test_support.h"

namespace Keldor {
namespace {

using test::cards;

struct PayoffCase {
  std::uint64_t potTotal;
  float rake;
  float rakeCap;
  ShowdownPayoffs expected;
};

TEST(ShowdownPayoffs, TheWinnerPaysTheRakeCappedInChips) {
  // Worked case: a pot of 100 at 5% rakes 5, which the cap lowers to 3, so the winner gets half
  // the pot (50) less 3 = 47, the loser -50 and a tie -3 / 2 = -1.5. A pot of 40 rakes 2, under
  // the cap, giving 20 - 2 = 18 and a tie of -1.
  const std::vector<PayoffCase> cases{
      {100, 0.05F, 3.0F, {47.0F, -50.0F, -1.5F}},    // the cap bounds the rake
      {100, 0.05F, 0.0F, {45.0F, -50.0F, -2.5F}},    // a cap of 0 is no cap
      {100, 0.05F, 300.0F, {45.0F, -50.0F, -2.5F}},  // a cap above the rake changes nothing
      {40, 0.05F, 3.0F, {18.0F, -20.0F, -1.0F}},    {100, 0.0F, 3.0F, {50.0F, -50.0F, 0.0F}},
  };
  // Without rake the payoffs are exactly half the pot, to the bit.
  for (const std::uint64_t pot : {1U, 3U, 100U, 12345U, 16777217U}) {
    // Without rake the result must equal the float conversion of the pot, halved, compared
    // exactly. 16777217 is 2^24 + 1, which a float cannot hold, so the expectation goes through
    // the same rounding.
    const ShowdownPayoffs payoffs = showdownPayoffs(pot, 0.0F, 3.0F);
    EXPECT_EQ(payoffs.win, static_cast<float>(pot) * 0.5F) << pot;
    EXPECT_EQ(payoffs.lose, static_cast<float>(pot) * -0.5F) << pot;
    EXPECT_EQ(payoffs.tie, 0.0F) << pot;
  }
  for (const PayoffCase& c : cases) {
    const ShowdownPayoffs payoffs = showdownPayoffs(c.potTotal, c.rake, c.rakeCap);
    // Raked payoffs multiply by a float rake, so these are compared within a few units in the last
    // place rather than exactly.
    EXPECT_FLOAT_EQ(payoffs.win, c.expected.win) << c.potTotal << " " << c.rakeCap;
    EXPECT_FLOAT_EQ(payoffs.lose, c.expected.lose) << c.potTotal << " " << c.rakeCap;
    EXPECT_FLOAT_EQ(payoffs.tie, c.expected.tie) << c.potTotal << " " << c.rakeCap;
  }
}

// A river spot with random ranges and random opponent reach (some of it
// exactly 0), and the strength lists of its turn and river.
class TerminalTest : public testing::Test {
 protected:
  void prepare(std::span<const std::int32_t> handRanks, std::uint32_t seed) {
    // One seed always yields the same ranges and reach, so calling prepare() again with a seed
    // rebuilds identical data.
    std::mt19937 random(seed);
    const auto flop = std::vector<CardValue>(board_.begin(), board_.begin() + 3);
    maps_ = buildHandIndexMaps(
        test::spot(flop, test::randomRange(random, 0.3), test::randomRange(random, 0.3)));
    buildHandStrengthTables(tables_, test::boardOf(flop), maps_, handRanks);
    for (const std::uint64_t player : {0, 1}) {
      reach_[player] = randomReach(random, handCount(player == 0 ? maps_.oop : maps_.ip));
      // strength_ is indexed by combination, not by range index, so expectPairwise() can compare
      // any traverser hand with any opponent hand directly.
      for (const HandStrengthStruct& e : tables_.list(player, board_[3], board_[4])) {
        strength_[e.handIndex] = e.strength;
      }
    }
  }

  static AlignedDynamicFixedArray<float> randomReach(std::mt19937& random, std::uint64_t count) {
    std::uniform_real_distribution<float> share(0.0F, 1.0F);
    AlignedDynamicFixedArray<float> reach(count);
    for (float& r : reach) {
      const float draw = share(random);
      // Draws under 0.2 become exactly 0, so about a fifth of the hands carry no reach and the
      // zero-reach paths get exercised.
      r = draw < 0.2F ? 0.0F : draw;
    }
    return reach;
  }

  AlignedDynamicFixedArray<float> evaluate(std::uint64_t traverser,
                                           const TerminalContext& context) {
    // Hands the evaluator does not write keep the fresh array's contents; expectPairwise() expects
    // 0 for hands holding a board card.
    AlignedDynamicFixedArray<float> values(handCount(map(traverser)));
    std::atomic<bool> errorFlag{false};
    evaluateTerminal(errorFlag, values, traverser, board_, map(1 - traverser),
                     reach_[1 - traverser], tables_, context);
    // evaluateTerminal reports a failure only through the flag, so it is checked here for every
    // evaluation.
    EXPECT_FALSE(errorFlag);
    return values;
  }

  // Every traverser hand against every opponent hand, one pair at a time.
  void expectPairwise(std::uint64_t traverser, const AlignedDynamicFixedArray<float>& values,
                      const std::function<float(std::uint16_t, std::uint16_t)>& payoff) {
    const HandIndexMap& own = map(traverser);
    const HandIndexMap& opponent = map(1 - traverser);
    for (std::uint16_t j = 0; j < NUM_OF_COMBINATIONS; ++j) {
      if (own[j] == NOT_IN_RANGE) {
        continue;
      }
      double expected = 0.0;
      double magnitude = 0.0;
      // A traverser hand holding a board card cannot be dealt, so its expected value stays 0.
      if (!test::holdsAny(j, board_)) {
        const HoleCards& hole = HOLE_CARD_COMBINATIONS[j];
        for (std::uint16_t k = 0; k < NUM_OF_COMBINATIONS; ++k) {
          // Opponent hands that are out of range, hold a board card or share a card with the
          // traverser's hole cards add nothing.
          if (opponent[k] == NOT_IN_RANGE || test::holdsAny(k, board_) || test::holdsAny(k, hole)) {
            continue;
          }
          const double term = reach_[1 - traverser][opponent[k]] * payoff(j, k);
          expected += term;
          magnitude += std::abs(term);
        }
      }
      // The tolerance grows with the sum of absolute terms, since the evaluator adds the same
      // terms in float and in another order: terms whose magnitudes sum to 1000 allow 0.001 + 0.01
      // = 0.011.
      EXPECT_NEAR(values[own[j]], expected, 1e-3 + 1e-5 * magnitude) << "combination " << j;
    }
  }

  const HandIndexMap& map(std::uint64_t player) const { return player == 0 ? maps_.oop : maps_.ip; }

  Board board_ = test::boardOf(cards({"Kd", "Kh", "7c", "7s", "2d"}));
  HandIndexMaps maps_;
  HandStrengthTables tables_;
  std::array<AlignedDynamicFixedArray<float>, 2> reach_;
  std::array<std::int32_t, NUM_OF_COMBINATIONS> strength_{};
};

TEST_F(TerminalTest, ShowdownMatchesPairwiseComputation) {
  // A pot of 100 at showdown. The winner takes the pot less the rake, the
  // loser loses its 50, a tie splits the pot less the rake. The
  // never-generated table makes every hand tie.
  struct RakeCase {
    float rake;
    float rakeCap;
    double rakeTaken;
  };
  const std::vector<RakeCase> rakes{
      {0.0F, 0.0F, 0.0}, {0.05F, 3.0F, 3.0}, {0.05F, 0.0F, 5.0}, {0.05F, 300.0F, 5.0}};
  // Each rank table rebuilds the spot with seed 3, so both runs use the same ranges and reach.
  for (const auto handRanks : {test::generatedHandRanks(), test::zeroHandRanks()}) {
    prepare(handRanks, 3);
    for (const RakeCase& rake : rakes) {
      // The pot total is 60 + 20 + 20 = 100, so a win pays 50 less the rake and a loss costs 50;
      // the earlier bets do not enter the showdown payoffs.
      const TerminalContext context{.rake = rake.rake,
                                    .rakeCap = rake.rakeCap,
                                    .pot = 60,
                                    .oopStreetBet = 20,
                                    .oopEarlierBets = 10,
                                    .ipStreetBet = 20,
                                    .ipEarlierBets = 10};
      // With cap 3, 100 x 0.05 = 5 is capped to 3, giving win = 47 and tie = -1.5; with a cap of 0
      // or 300 the full 5 applies.
      const auto win = static_cast<float>(50.0 - rake.rakeTaken);
      const auto tie = static_cast<float>(-rake.rakeTaken / 2);
      for (const std::uint64_t traverser : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "rake " << rake.rake << " cap " << rake.rakeCap
                                        << " traverser " << traverser);
        expectPairwise(traverser, evaluate(traverser, context),
                       [&](std::uint16_t own, std::uint16_t opponent) {
                         if (strength_[own] > strength_[opponent]) {
                           return win;
                         }
                         return strength_[own] < strength_[opponent] ? -50.0F : tie;
                       });
      }
    }
  }
}

// The merge sweep that the unraked showdown's links replace: per-card reach
// of the strictly weaker opponent entries summed upwards and of the strictly
// stronger ones downwards, in list order.
std::vector<float> mergeSweep(HandStrengthList own, HandStrengthList opponent,
                              const AlignedDynamicFixedArray<float>& reach, std::uint64_t handCount,
                              const ShowdownPayoffs& payoffs) {
  // Running sums over the opponent entries added so far; against() is the added total less the
  // per-card sums of both of the hand's cards.
  struct Sums {
    std::array<float, NUM_OF_CARDS> byCard{};
    float total = 0.0F;

    void add(const HandStrengthStruct& e, float r) {
      const HoleCards& cards = HOLE_CARD_COMBINATIONS[e.handIndex];
      total += r;
      byCard[cards[0]] += r;
      byCard[cards[1]] += r;
    }
    float against(const HandStrengthStruct& e) const {
      const HoleCards& cards = HOLE_CARD_COMBINATIONS[e.handIndex];
      return total - byCard[cards[0]] - byCard[cards[1]];
    }
  };
  std::vector<float> winnings(own.size());
  Sums weaker;
  std::size_t next = 0;
  // Both lists must be in ascending strength. next only moves forward, so each strictly weaker
  // opponent entry is added once as the traverser's strength rises.
  for (std::size_t t = 0; t < own.size(); ++t) {
    for (; next < opponent.size() && opponent[next].strength < own[t].strength; ++next) {
      weaker.add(opponent[next], reach[opponent[next].rangeIndex]);
    }
    winnings[t] = weaker.against(own[t]) * payoffs.win;
  }
  std::vector<float> values(handCount);
  Sums stronger;
  std::size_t end = opponent.size();
  // t-- > 0 walks own from its last entry down to 0 without wrapping the unsigned index. end moves
  // down, adding each strictly stronger opponent entry once.
  for (std::size_t t = own.size(); t-- > 0;) {
    for (; end > 0 && opponent[end - 1].strength > own[t].strength; --end) {
      stronger.add(opponent[end - 1], reach[opponent[end - 1].rangeIndex]);
    }
    // Ties are in neither sum, so with no rake they pay nothing. Entries are written by range
    // index, and the rest stay 0.
    values[own[t].rangeIndex] = winnings[t] + stronger.against(own[t]) * payoffs.lose;
  }
  return values;
}

TEST_F(TerminalTest, UnrakedShowdownMatchesTheMergeSweepToTheBit) {
  // Training signatures rest on this: the sums run in the merge's order.
  const TerminalContext context{.pot = 61, .oopStreetBet = 17, .ipStreetBet = 17};
  const ShowdownPayoffs payoffs = showdownPayoffs(95, 0.0F, 0.0F);
  for (const std::uint32_t seed : {3U, 4U, 5U}) {
    prepare(test::generatedHandRanks(), seed);
    for (const std::uint64_t traverser : {0, 1}) {
      const AlignedDynamicFixedArray<float> values = evaluate(traverser, context);
      const std::vector<float> expected =
          mergeSweep(tables_.list(traverser, board_[3], board_[4]),
                     tables_.list(1 - traverser, board_[3], board_[4]), reach_[1 - traverser],
                     values.count(), payoffs);
      for (std::size_t h = 0; h < values.count(); ++h) {
        // Exact equality: a change in the order of the evaluator's additions fails here even when
        // the values agree to rounding.
        EXPECT_EQ(values[h], expected[h]) << "seed " << seed << " traverser " << traverser;
      }
    }
  }
}

TEST_F(TerminalTest, FoldPaysHalfTheStartingPotPlusChipsInLessTheRakeOfTheMatchedPot) {
  prepare(test::generatedHandRanks(), 5);
  // Starting pot 40 and 10 each on earlier streets; on this street the bettor
  // has put in 30 and the folder 5. The matched pot is 40 + 2 x 15 = 70 (the
  // bettor's unmatched 25 goes back), so 5 % rakes 3.5 of it; the whole pot
  // of 95 would pay 4.75, which a cap of 4 tells apart.
  struct RakeCase {
    float rake;
    float rakeCap;
  };
  const std::vector<RakeCase> rakes{{0.05F, 3.0F}, {0.05F, 4.0F}, {0.05F, 0.0F}, {0.0F, 3.0F}};
  struct FoldCase {
    std::uint64_t traverser;
    bool traverserFolded;
    bool opponentFolded;  // both set: the traverser won
  };
  const std::vector<FoldCase> folds{
      {0, true, false}, {0, false, true}, {0, true, true}, {1, true, false}, {1, false, true},
  };
  for (const RakeCase& rake : rakes) {
    for (const FoldCase& fold : folds) {
      // Both flags set counts as the opponent folding, so the opponent is the folder and the
      // traverser wins.
      const std::uint64_t folder = fold.opponentFolded ? 1 - fold.traverser : fold.traverser;
      // Whoever folds, the folder has 10 + 5 = 15 in and the bettor 10 + 30 = 40.
      const std::uint64_t oopStreetBet = folder == 0 ? 5 : 30;
      const std::uint64_t ipStreetBet = folder == 1 ? 5 : 30;
      const TerminalContext context{.rake = rake.rake,
                                    .rakeCap = rake.rakeCap,
                                    .pot = 60,
                                    .oopStreetBet = oopStreetBet,
                                    .oopEarlierBets = 10,
                                    .ipStreetBet = ipStreetBet,
                                    .ipEarlierBets = 10,
                                    .traverserFolded = fold.traverserFolded,
                                    .opponentFolded = fold.opponentFolded};
      const double matchedPot = 40.0 + 2.0 * 15.0;
      // Worked rake: 70 x 0.05 = 3.5. A cap of 3 lowers it to 3, a cap of 4 leaves 3.5, and a cap
      // of 0 means no cap.
      double rakeTaken = matchedPot * rake.rake;
      if (rake.rakeCap > 0.0F) {
        rakeTaken = std::min(rakeTaken, static_cast<double>(rake.rakeCap));
      }
      // Either way half the starting pot plus the folder's chips in changes hands.
      const auto payoff =
          static_cast<float>(folder == fold.traverser ? -(20.0 + 15.0) : 20.0 + 15.0 - rakeTaken);
      SCOPED_TRACE(testing::Message()
                   << "rake " << rake.rake << " cap " << rake.rakeCap << " traverser "
                   << fold.traverser << " folded " << fold.traverserFolded << fold.opponentFolded);
      expectPairwise(fold.traverser, evaluate(fold.traverser, context),
                     [&](std::uint16_t, std::uint16_t) { return payoff; });
    }
  }
}

TEST_F(TerminalTest, NoOpponentReachLeavesValuesExceptTheUnrakedShowdown) {
  prepare(test::generatedHandRanks(), 9);
  // A freshly constructed array replaces the opponent's reach; the cases below rely on it holding
  // no reach.
  reach_[1] = AlignedDynamicFixedArray<float>(reach_[1].count());
  struct ZeroReachCase {
    TerminalContext context;
    float expected;
  };
  // The unraked showdown writes the 0 its sweeps would give, while the raked fold and raked
  // showdown return early and leave the preset 7.
  const std::vector<ZeroReachCase> cases{
      {{.rake = 0.05F, .pot = 100, .opponentFolded = true}, 7.0F},
      {{.rake = 0.05F, .pot = 100}, 7.0F},
      {{.rake = 0.0F, .pot = 100}, 0.0F},
  };
  for (const ZeroReachCase& c : cases) {
    AlignedDynamicFixedArray<float> values(handCount(maps_.oop));
    std::ranges::fill(values, 7.0F);
    std::atomic<bool> errorFlag{false};
    evaluateTerminal(errorFlag, values, 0, board_, maps_.ip, reach_[1], tables_, c.context);
    for (const HandStrengthStruct& e : tables_.list(0, board_[3], board_[4])) {
      EXPECT_EQ(values[e.rangeIndex], c.expected);
    }
  }
}

TEST_F(TerminalTest, FoldAndShowdownTogetherMatchEachTerminalAloneToTheBit) {
  // The traverser has put in 10 and folds to a bet of 40, or calls it.
  const TerminalContext fold{
      .pot = 50, .oopStreetBet = 10, .ipStreetBet = 40, .traverserFolded = true};
  const TerminalContext call{.pot = 50, .oopStreetBet = 40, .ipStreetBet = 40};
  for (const float rake : {0.0F, 0.05F}) {
    for (const bool opponentReaches : {true, false}) {
      // prepare() runs on each pass, so reach zeroed in an earlier pass is rebuilt from the same
      // seed.
      prepare(test::generatedHandRanks(), 6);
      if (!opponentReaches) {
        reach_[1] = AlignedDynamicFixedArray<float>(reach_[1].count());
      }
      // Both contexts get the same rake. In the fold, traverser 0 folds with 10 in a pot of 50 +
      // 10 + 40 = 100; the call makes a pot of 130.
      TerminalContext raked = fold;
      raked.rake = rake;
      TerminalContext rakedCall = call;
      rakedCall.rake = rake;
      AlignedDynamicFixedArray<float> foldValues(handCount(maps_.oop));
      AlignedDynamicFixedArray<float> showdownValues(handCount(maps_.oop));
      std::atomic<bool> errorFlag{false};
      evaluateFoldAndShowdown(errorFlag, foldValues, showdownValues, 0, board_, maps_.ip, reach_[1],
                              tables_, raked, rakedCall);
      EXPECT_FALSE(errorFlag);
      const AlignedDynamicFixedArray<float> foldAlone = evaluate(0, raked);
      const AlignedDynamicFixedArray<float> showdownAlone = evaluate(0, rakedCall);
      // Compared exactly: sharing the showdown's opponent sums with the fold must not change a
      // bit, with or without opponent reach.
      for (std::size_t h = 0; h < foldValues.count(); ++h) {
        EXPECT_EQ(foldValues[h], foldAlone[h]) << "rake " << rake << " reach " << opponentReaches;
        EXPECT_EQ(showdownValues[h], showdownAlone[h])
            << "rake " << rake << " reach " << opponentReaches;
      }
    }
  }
}

TEST_F(TerminalTest, BoardWithoutRiverSetsTheErrorFlag) {
  prepare(test::zeroHandRanks(), 1);
  // Card indices stay below NUM_OF_CARDS, since arrays of that size are indexed by card, so this
  // board has no river.
  board_[4] = NUM_OF_CARDS;
  AlignedDynamicFixedArray<float> values(handCount(maps_.oop));
  std::atomic<bool> errorFlag{false};
  evaluateTerminal(errorFlag, values, 0, board_, maps_.ip, reach_[1], tables_, {.pot = 100});
  // The failure surfaces only through the flag: evaluateTerminal catches the exception, and the
  // values keep their constructed zeros.
  EXPECT_TRUE(errorFlag);
  EXPECT_TRUE(std::ranges::all_of(values, [](float v) { return v == 0.0F; }));
}

}  // namespace
}  // namespace Keldor
