#include "starting_params_bounds.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine_marshalling.h"
#include "hand_classes.h"
#include "json_text.h"
#include "keldor_engine.h"
#include "starting_params_fields.h"

namespace keldor {

namespace {

// The words of a problem, joined (appended one by one: g++ 12 warns wrongly
// about chains of string additions).
std::string words(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (const std::string_view part : parts) {
    text.append(part);
  }
  return text;
}

// A number as the page would have written it.
std::string number_text(double value) {
  if (std::isnan(value)) {
    return "NaN";
  }
  if (std::isinf(value)) {
    return value > 0 ? "Infinity" : "-Infinity";
  }
  return format_double(value);
}

// The spot field named `key`, of type T.
template <typename T>
const T& field_of(const IPostFlopStartingParameters& params, std::string_view key) {
  const T* found = nullptr;
  any_starting_params_field([&](const auto& field) {
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field.of(params))>, T>) {
      if (field.key == key) {
        found = &field.of(params);
      }
    }
    return found != nullptr;
  });
  return *found;
}

// Says the limit too: a user who meets one bound learns the rule behind both.
std::string more_than_largest(std::string_view key, std::uint64_t value, std::uint64_t largest,
                              std::string_view largest_what) {
  return words({"`", key, "` ", std::to_string(value), " is more than ", std::to_string(largest),
                ", the largest ", largest_what,
                ": the pot and both stacks together may come to at most ",
                std::to_string(KELDOR_MAX_CHIPS), " chips"});
}

// The engine names the field of the two that must give; the other stays as
// submitted, or at 1 chip when no pot fits beside it. The largest value
// beside the other's is said too.
std::string too_many_chips(const IPostFlopStartingParameters& params, std::string_view key) {
  const std::uint64_t pot = params.startingPot, stack = params.effectiveStack;
  if (key == "rakeCap") {
    return more_than_largest(key, params.rakeCap, KELDOR_MAX_CHIPS, "rake cap");
  }
  if (key == "effectiveStack") {
    return more_than_largest(key, stack, (KELDOR_MAX_CHIPS - pot) / 2,
                             words({"stack with a pot of ", std::to_string(pot)}));
  }
  const std::uint64_t other = keldor_chips_fit(1, stack, 0) ? stack : 1;
  return more_than_largest(key, pot, KELDOR_MAX_CHIPS - 2 * other,
                           words({"pot with a stack of ", std::to_string(other)}));
}

// The engine's problem in words, with the values as they were submitted.
std::string said(const IPostFlopStartingParameters& params, const EngineSpotProblem& problem) {
  const std::string_view key = problem.field;
  const std::size_t index = problem.index;
  switch (problem.rule) {
    case ENGINE_SPOT_NOT_A_CARD:
      return words(
          {"board card ", std::to_string(params.board[index]), " is not a card from 1 to 52"});
    case ENGINE_SPOT_REPEATED_CARD:
      return words({"board card ", std::to_string(params.board[index]), " is repeated"});
    case ENGINE_SPOT_NO_CHIPS:
      return words({"`", key, "` 0 is not a number of 1 or more"});
    case ENGINE_SPOT_TOO_MANY_CHIPS:
      return too_many_chips(params, key);
    case ENGINE_SPOT_NOT_A_FRACTION:
      return words({"`", key, "` ", number_text(params.rake), " is not a fraction from 0 to 1"});
    case ENGINE_SPOT_NOT_A_WEIGHT:
      return words({"weight ", number_text(field_of<std::vector<double>>(params, key)[index]),
                    " of combination ", std::to_string(index), " in `", key,
                    "` is not a number from 0 to 1"});
    case ENGINE_SPOT_NOT_A_SIZE:
      return words({"bet size ", number_text(field_of<std::vector<Bet>>(params, key)[index].value),
                    " in `", key, "` is not a size from 0 to 1000"});
    case ENGINE_SPOT_NO_GAME:
      return "no hand of `oopRange` can meet a hand of `ipRange`: every pair of hands of weight "
             "0.01 or more shares a card, with each other or with the board";
    case ENGINE_SPOT_NOT_A_NUMBER:
    default:  // the rules a set-up menu can break are not said
      if (key == "targetExploitability") {
        return words({"`", key, "` ", number_text(params.targetExploitability),
                      " is not a number from 0 to ",
                      format_double(std::numeric_limits<float>::max()),
                      ", the largest target training can hold"});
      }
      return words({"`", key, "` ", number_text(field_of<double>(params, key)),
                    " is not a finite number of 0 or more"});
  }
}

bool menu_can_send(const EngineSpotProblem& problem) {
  return problem.rule == ENGINE_SPOT_BOARD_LENGTH || problem.rule == ENGINE_SPOT_NO_HAND;
}

// What the engine's record cannot carry: it passes no range length, and a
// size reaches it converted by its bet type.
std::optional<std::string> unmarshallable(const IPostFlopStartingParameters& params) {
  std::optional<std::string> problem;
  any_starting_params_field([&](const auto& field) {
    const auto& value = field.of(params);
    using Value = std::remove_cvref_t<decltype(value)>;
    if constexpr (std::is_same_v<Value, std::vector<double>>) {
      if (value.size() != NUM_OF_COMBINATIONS) {
        problem =
            words({"`", field.key, "` holds ", std::to_string(value.size()), " weights, not 1326"});
      }
    } else if constexpr (std::is_same_v<Value, std::vector<Bet>>) {
      const auto unknown = std::find_if(value.begin(), value.end(), [](const Bet& bet) {
        return bet.betType != PERCENT && bet.betType != MULTIPLIER;
      });
      if (unknown != value.end()) {
        problem = words({"bet type ", std::to_string(unknown->betType), " in `", field.key,
                         "` is neither 0 (percent) nor 1 (multiplier)"});
      }
    }
    return problem.has_value();
  });
  return problem;
}

}  // namespace

std::optional<StartingParamsProblem> starting_params_problem(
    const IPostFlopStartingParameters& params) {
  if (std::optional<std::string> problem = unmarshallable(params)) {
    return StartingParamsProblem{false, std::move(*problem)};
  }
  const MarshalledStartingParams marshalled(params);
  const EngineSpotProblem problem = engine_check_starting_parameters(marshalled.record());
  if (problem.rule == ENGINE_SPOT_VALID) {
    return std::nullopt;
  }
  if (menu_can_send(problem)) {
    return StartingParamsProblem{true, {}};
  }
  return StartingParamsProblem{false, said(params, problem)};
}

std::optional<std::string> starting_params_out_of_bounds(
    const IPostFlopStartingParameters& params) {
  std::optional<StartingParamsProblem> problem = starting_params_problem(params);
  if (!problem || problem->menu_can_send) {
    return std::nullopt;
  }
  return std::move(problem->words);
}

}  // namespace keldor
