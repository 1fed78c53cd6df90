#include "starting_params_bounds.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace keldor {
namespace {

using Edit = std::function<void(IPostFlopStartingParameters&)>;

TEST(Bounds, RefusesWhatNoSetUpMenuSendsAndSaysWhat) {
  constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* name;
    Edit edit;
    const char* problem;  // null: within bounds
  } cases[] = {
      {"defaults", [](auto&) {}, nullptr},
      {"largest size, zero rake and thresholds",
       [](auto& p) {
         p.ipTurnRaises = {{MAX_BET_SIZE, PERCENT}, {0.0, MULTIPLIER}};
         p.rake = 1.0, p.allInThreshold = 0.0, p.mergingThreshold = 0.0;
       },
       nullptr},
      {"repeated card",
       [](auto& p) {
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
         p.board = {12, 40, 53};
       },
       "board card 53 is not a card from 1 to 52"},
      {"negative size",
       [](auto& p) {
         p.oopTurnBets = {{0.5, PERCENT}, {-0.5, PERCENT}};
       },
       "bet size -0.5 in `oopTurnBets` is not a size from 0 to 1000"},
      {"huge size",
       [](auto& p) {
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
       "`targetExploitability` NaN is not a finite number of 0 or more"},
  };
  for (const auto& c : cases) {
    IPostFlopStartingParameters params = default_starting_params();
    c.edit(params);
    const std::optional<std::string> problem = starting_params_out_of_bounds(params);
    if (c.problem == nullptr) {
      EXPECT_EQ(problem, std::nullopt) << c.name;
    } else {
      EXPECT_EQ(problem, std::optional<std::string>(c.problem)) << c.name;
    }
  }
}

}  // namespace
}  // namespace keldor
