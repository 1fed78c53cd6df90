#pragma once
// A submitted spot against the rules of a valid spot. The rules are the
// engine's (engine_check_starting_parameters), tested on the record the spot
// is marshalled into; the bridge adds only what that record cannot carry, a
// range's length and a size's bet type. A broken rule is said in words and
// refused as the command's argument error, except the mistakes a set-up menu
// can make itself (a board of the wrong length, a range with no hand left),
// which are left to the validation that reports like an engine failure.
// Ranges that never meet are said in words: the menu tests for them itself.

#include <optional>
#include <string>

#include "starting_params.h"

namespace keldor {

struct StartingParamsProblem {
  bool menu_can_send;  // reported like an engine failure, without words
  std::string words;   // empty when menu_can_send
};

// The first rule the spot breaks; nothing when it keeps them all.
std::optional<StartingParamsProblem> starting_params_problem(
    const IPostFlopStartingParameters& params);

// The first rule out of the menu's reach that the spot breaks, said in words;
// nothing when there is none.
std::optional<std::string> starting_params_out_of_bounds(const IPostFlopStartingParameters& params);

}  // namespace keldor
