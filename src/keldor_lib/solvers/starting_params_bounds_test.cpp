/*
 * Checks the words starting_params_out_of_bounds gives for a spot. Each case starts from a fresh
 * default spot, applies one edit, and expects either nothing or one exact sentence. The first test
 * covers values no set-up menu sends, and the second covers each rule at its boundary and one step
 * past it. The third covers the chip limit, where every expected sentence is a field-specific
 * prefix followed by the shared clause about the pot and both stacks. Edits the menu can make
 * itself, such as a board of the wrong length, must give nothing.
 */
#include "starting_params_bounds.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "keldor_engine.h"

namespace keldor {
namespace {

using Edit = std::function<void(IPostFlopStartingParameters&)>;

// One named edit of the default spot and the sentence it must produce; the name only labels a
// failing expectation.
struct Case {
  const char* name;
  Edit edit;
  const char* problem;  // null: within bounds
};

// Takes the cases as a reference to a built-in array, so N comes from the braced list at the call
// and no size is written by hand.
template <std::size_t N>
void expect_problems(const Case (&cases)[N]) {
  for (const Case& c : cases) {
    // A fresh default spot per case keeps one case's edit from leaking into the next.
    IPostFlopStartingParameters params = default_starting_params();
    c.edit(params);
    const std::optional<std::string> problem = starting_params_out_of_bounds(params);
    if (c.problem == nullptr) {
      EXPECT_EQ(problem, std::nullopt) << c.name;
    } else {
      // Comparing optionals makes a missing problem fail as surely as wrong words do.
      EXPECT_EQ(problem, std::optional<std::string>(c.problem)) << c.name;
    }
  }
}

TEST(Bounds, RefusesWhatNoSetUpMenuSendsAndSaysWhat) {
  // A quiet NaN fails every ordered comparison, so each range rule has to catch it rather than let
  // it slip between its two ends.
  constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
  // Numbers in the expected sentences are written as the bridge formats them: 5.0 keeps its ".0",
  // -0.0001 prints as -1e-4, the largest float prints as 3.4028234663852886e38, and number_text
  // spells out NaN and Infinity.
  const Case cases[] = {
      {"defaults", [](auto&) {}, nullptr},
      {"largest size, zero rake and thresholds",
       [](auto& p) {
         // The two ends of the size rule, KELDOR_MAX_SIZE as a percent and 0 as a multiplier, are
         // both accepted.
         p.ipTurnRaises = {{KELDOR_MAX_SIZE, PERCENT}, {0.0, MULTIPLIER}};
         // The comma operator makes one statement of three assignments; a rake of 1.0 is the top
         // of the fraction rule, and both thresholds sit at the bottom of "0 or more".
         p.rake = 1.0, p.allInThreshold = 0.0, p.mergingThreshold = 0.0;
       },
       nullptr},
      {"repeated card",
       [](auto& p) {
         // Card 52 sits in two places; whichever index the engine names, said() prints
         // params.board at that index, so the sentence reads 52.
         p.board = {52, 40, 52};
       },
       "board card 52 is repeated"},
      {"card 0",
       [](auto& p) {
         p.board = {12, 0, 40};
       },
       "board card 0 is not a card from 1 to 52"},
      {"absent-card value",
       [](auto& p) {
         // 53 lies just past the top of 1 to 52 and is refused with the same words as 0.
         p.board = {12, 40, 53};
       },
       "board card 53 is not a card from 1 to 52"},
      {"negative size",
       [](auto& p) {
         // The valid first size does not hide the second: the sentence gives -0.5, looked up by
         // the index the engine reports.
         p.oopTurnBets = {{0.5, PERCENT}, {-0.5, PERCENT}};
       },
       "bet size -0.5 in `oopTurnBets` is not a size from 0 to 1000"},
      {"huge size",
       [](auto& p) {
         // Shows that format_double writes 1e308 in exponent form.
         p.ipRiverRaises = {{1e308, MULTIPLIER}};
       },
       "bet size 1e308 in `ipRiverRaises` is not a size from 0 to 1000"},
      {"NaN size",
       [](auto& p) {
         p.ipFlopBets = {{NaN, PERCENT}};
       },
       "bet size NaN in `ipFlopBets` is not a size from 0 to 1000"},
      {"unknown bet type",
       [](auto& p) {
         // Bet type 7 is caught by unmarshallable before any record is built, so the sentence is
         // the bridge's own.
         p.oopFlopRaises = {{0.5, 7}};
       },
       "bet type 7 in `oopFlopRaises` is neither 0 (percent) nor 1 (multiplier)"},
      {"rake of 500 %", [](auto& p) { p.rake = 5.0; }, "`rake` 5.0 is not a fraction from 0 to 1"},
      {"negative rake", [](auto& p) { p.rake = -0.01; },
       "`rake` -0.01 is not a fraction from 0 to 1"},
      {"infinite threshold",
       [](auto& p) { p.allInThreshold = std::numeric_limits<double>::infinity(); },
       "`allInThreshold` Infinity is not a finite number of 0 or more"},
      {"negative merging threshold", [](auto& p) { p.mergingThreshold = -1.0; },
       "`mergingThreshold` -1.0 is not a finite number of 0 or more"},
      {"NaN target", [](auto& p) { p.targetExploitability = NaN; },
       "`targetExploitability` NaN is not a number from 0 to 3.4028234663852886e38, the largest "
       "target training can hold"},
  };
  expect_problems(cases);
}

// The engine's rules at their boundaries and just past them, as the bridge
// says them; the mistakes a set-up menu can make itself are left to the
// validation that reports like an engine failure.
TEST(Bounds, EveryRuleOfASpotAtItsBoundaryAndJustPastIt) {
  constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double INF = std::numeric_limits<double>::infinity();
  // The indexes in the weight sentences are those of the edited element (combination 7, 1000, 1325
  // or 400). A rake or a weight of -0.0 passes, and a range one weight short or long is refused
  // for its length before any weight is judged.
  const Case cases[] = {
      {"card 1", [](auto& p) { p.board[1] = 1; }, nullptr},
      {"pot of 1", [](auto& p) { p.startingPot = 1; }, nullptr},
      {"pot of 0", [](auto& p) { p.startingPot = 0; },
       "`startingPot` 0 is not a number of 1 or more"},
      {"stack of 1", [](auto& p) { p.effectiveStack = 1; }, nullptr},
      {"stack of 0", [](auto& p) { p.effectiveStack = 0; },
       "`effectiveStack` 0 is not a number of 1 or more"},
      {"rake of -0", [](auto& p) { p.rake = -0.0; }, nullptr},
      {"rake past 1", [](auto& p) { p.rake = 1.0000001; },
       "`rake` 1.0000001 is not a fraction from 0 to 1"},
      {"all-in threshold below 0", [](auto& p) { p.allInThreshold = -0.25; },
       "`allInThreshold` -0.25 is not a finite number of 0 or more"},
      {"target of the largest float",
       [](auto& p) { p.targetExploitability = std::numeric_limits<float>::max(); }, nullptr},
      {"target beyond a float", [](auto& p) { p.targetExploitability = 1e39; },
       "`targetExploitability` 1e39 is not a number from 0 to 3.4028234663852886e38, the largest "
       "target training can hold"},
      {"weights of 1, -0 and 0", [](auto& p) { p.oopRange[7] = 1.0, p.oopRange[1000] = -0.0; },
       nullptr},
      {"weight past 1", [](auto& p) { p.oopRange[7] = 1.0000001; },
       "weight 1.0000001 of combination 7 in `oopRange` is not a number from 0 to 1"},
      {"weight below 0", [](auto& p) { p.oopRange[1000] = -0.0001; },
       "weight -1e-4 of combination 1000 in `oopRange` is not a number from 0 to 1"},
      {"NaN weight", [](auto& p) { p.ipRange[1325] = NaN; },
       "weight NaN of combination 1325 in `ipRange` is not a number from 0 to 1"},
      {"infinite weight", [](auto& p) { p.ipRange[400] = INF; },
       "weight Infinity of combination 400 in `ipRange` is not a number from 0 to 1"},
      {"range of 1325", [](auto& p) { p.ipRange.pop_back(); },
       "`ipRange` holds 1325 weights, not 1326"},
      {"range of 1327", [](auto& p) { p.oopRange.push_back(0.0); },
       "`oopRange` holds 1327 weights, not 1326"},
      {"size past 1000",
       [](auto& p) {
         // Only the second size breaks the rule, so the sentence names 1000.5 and not 0.5.
         p.ipRiverRaises = {{0.5, PERCENT}, {1000.5, PERCENT}};
       },
       "bet size 1000.5 in `ipRiverRaises` is not a size from 0 to 1000"},
      {"size of 0 beside another",
       [](auto& p) {
         // A size of 0 is accepted beside another size, and so is an empty list of river bets.
         p.oopRiverBets = {{0.0, PERCENT}, {0.75, PERCENT}};
       },
       nullptr},
      {"no river bet", [](auto& p) { p.ipRiverBets.clear(); }, nullptr},
      // Left to the validation: the menu itself can send them.
      {"six cards", [](auto& p) { p.board.push_back(1); }, nullptr},
      {"no hand the board leaves", [](auto& p) { p.oopRange.assign(1326, 0.0099); }, nullptr},
  };
  // The last two cases expect nothing although each spot is broken: one has a six-card board, and
  // the other has every weight at 0.0099, just under the 0.01 that the no-game sentence names.
  expect_problems(cases);
}

// A tree keeps its amounts in 32 bits, so the final pot, the starting pot
// plus both stacks, may come to 4294967295 chips and no more.
TEST(Bounds, RefusesChipAmountsATreeCannotHold) {
  // MAX is 2^32 - 1, the KELDOR_MAX_CHIPS that the shared clause prints. The values 2^53 and 2^64
  // - 1 check that amounts far past it are still printed digit for digit by std::to_string.
  constexpr std::uint64_t MAX = 4294967295, TWO_TO_53 = std::uint64_t{1} << 53,
                          ALL_BITS = std::numeric_limits<std::uint64_t>::max();
  // Sets only the three chip amounts; every other field keeps its default.
  const struct {
    const char* name;
    std::uint64_t pot, stack, rake_cap;
    std::string problem;  // before the limit's words; empty: within bounds
  } cases[] = {
      {"pot at the limit", MAX - 100, 50, 0, ""},
      {"stack at the limit", 25, (MAX - 25) / 2, 3, ""},
      {"rake cap at the limit", 26, 50, MAX, ""},
      {"pot one chip more", MAX - 99, 50, 0,
       "`startingPot` 4294967196 is more than 4294967195, the largest pot with a stack of 50"},
      {"stack one chip more", 25, (MAX - 25) / 2 + 1, 0,
       "`effectiveStack` 2147483636 is more than 2147483635, the largest stack with a pot of 25"},
      {"pot of 2^53", TWO_TO_53, 60, 0,
       "`startingPot` 9007199254740992 is more than 4294967175, the largest pot with a stack of "
       "60"},
      {"stack of 2^53", 27, TWO_TO_53, 0,
       "`effectiveStack` 9007199254740992 is more than 2147483634, the largest stack with a pot "
       "of 27"},
      {"pot of 2^64 - 1", ALL_BITS, 50, 0,
       "`startingPot` 18446744073709551615 is more than 4294967195, the largest pot with a stack "
       "of 50"},
      {"stack of 2^64 - 1", 25, ALL_BITS, 0,
       "`effectiveStack` 18446744073709551615 is more than 2147483635, the largest stack with a "
       "pot of 25"},
      {"both of 2^64 - 1", ALL_BITS, ALL_BITS, 0,
       "`startingPot` 18446744073709551615 is more than 4294967293, the largest pot with a stack "
       "of 1"},
      {"each fits alone, not both", 2'500'000'000, 5'000'000'000, 0,
       "`effectiveStack` 5000000000 is more than 897483647, the largest stack with a pot of "
       "2500000000"},
      {"rake cap one chip more", 25, 50, MAX + 1,
       "`rakeCap` 4294967296 is more than 4294967295, the largest rake cap"},
      {"rake cap of 2^64 - 1", 25, 50, ALL_BITS,
       "`rakeCap` 18446744073709551615 is more than 4294967295, the largest rake cap"},
  };
  // Worked limits from too_many_chips. A pot beside a fitting stack of 50 may reach MAX - 2 × 50 =
  // 4294967195. A stack beside a pot of 25 may reach (MAX - 25) / 2 = 2147483635, truncated. For a
  // pot of 2500000000 and a stack of 5000000000 the engine names the stack, whose largest is
  // 1794967295 / 2 = 897483647. When the stack does not fit even beside a pot of 1, it is counted
  // as 1 chip, giving MAX - 2 = 4294967293.
  for (const auto& c : cases) {
    IPostFlopStartingParameters params = default_starting_params();
    params.startingPot = c.pot, params.effectiveStack = c.stack, params.rakeCap = c.rake_cap;
    const std::optional<std::string> problem = starting_params_out_of_bounds(params);
    if (c.problem.empty()) {
      EXPECT_EQ(problem, std::nullopt) << c.name;
    } else {
      // Every refusal ends with the same clause, so only the prefix differs from case to case.
      EXPECT_EQ(problem, c.problem +
                             ": the pot and both stacks together may come to at most "
                             "4294967295 chips")
          << c.name;
    }
  }
}

}  // namespace
}  // namespace keldor
