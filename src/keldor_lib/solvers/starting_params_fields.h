#pragma once
// The 29 fields of IPostFlopStartingParameters in declaration order: the key
// order of the reply, the element order of the array form and the order in
// which absent keys are reported. The reader and both writers walk this one
// table, so a field cannot be read under one key and written under another.

#include <array>
#include <string_view>
#include <tuple>

#include "starting_params.h"

namespace keldor {

template <auto Member>
struct StartingParamsField {
  std::string_view key;
  static auto& of(IPostFlopStartingParameters& params) { return params.*Member; }
  static const auto& of(const IPostFlopStartingParameters& params) { return params.*Member; }
};

inline constexpr auto STARTING_PARAMS_FIELDS = std::make_tuple(
    StartingParamsField<&IPostFlopStartingParameters::startingPot>{"startingPot"},
    StartingParamsField<&IPostFlopStartingParameters::effectiveStack>{"effectiveStack"},
    StartingParamsField<&IPostFlopStartingParameters::rake>{"rake"},
    StartingParamsField<&IPostFlopStartingParameters::rakeCap>{"rakeCap"},
    StartingParamsField<&IPostFlopStartingParameters::allInThreshold>{"allInThreshold"},
    StartingParamsField<&IPostFlopStartingParameters::mergingThreshold>{"mergingThreshold"},
    StartingParamsField<&IPostFlopStartingParameters::maxNumberOfActions>{"maxNumberOfActions"},
    StartingParamsField<&IPostFlopStartingParameters::targetExploitability>{"targetExploitability"},
    StartingParamsField<&IPostFlopStartingParameters::board>{"board"},
    StartingParamsField<&IPostFlopStartingParameters::oopRange>{"oopRange"},
    StartingParamsField<&IPostFlopStartingParameters::oopFlopBets>{"oopFlopBets"},
    StartingParamsField<&IPostFlopStartingParameters::oopFlopRaises>{"oopFlopRaises"},
    StartingParamsField<&IPostFlopStartingParameters::oopFlopAllIn>{"oopFlopAllIn"},
    StartingParamsField<&IPostFlopStartingParameters::oopTurnBets>{"oopTurnBets"},
    StartingParamsField<&IPostFlopStartingParameters::oopTurnRaises>{"oopTurnRaises"},
    StartingParamsField<&IPostFlopStartingParameters::oopTurnAllIn>{"oopTurnAllIn"},
    StartingParamsField<&IPostFlopStartingParameters::oopRiverBets>{"oopRiverBets"},
    StartingParamsField<&IPostFlopStartingParameters::oopRiverRaises>{"oopRiverRaises"},
    StartingParamsField<&IPostFlopStartingParameters::oopRiverAllIn>{"oopRiverAllIn"},
    StartingParamsField<&IPostFlopStartingParameters::ipRange>{"ipRange"},
    StartingParamsField<&IPostFlopStartingParameters::ipFlopBets>{"ipFlopBets"},
    StartingParamsField<&IPostFlopStartingParameters::ipFlopRaises>{"ipFlopRaises"},
    StartingParamsField<&IPostFlopStartingParameters::ipFlopAllIn>{"ipFlopAllIn"},
    StartingParamsField<&IPostFlopStartingParameters::ipTurnBets>{"ipTurnBets"},
    StartingParamsField<&IPostFlopStartingParameters::ipTurnRaises>{"ipTurnRaises"},
    StartingParamsField<&IPostFlopStartingParameters::ipTurnAllIn>{"ipTurnAllIn"},
    StartingParamsField<&IPostFlopStartingParameters::ipRiverBets>{"ipRiverBets"},
    StartingParamsField<&IPostFlopStartingParameters::ipRiverRaises>{"ipRiverRaises"},
    StartingParamsField<&IPostFlopStartingParameters::ipRiverAllIn>{"ipRiverAllIn"});

inline constexpr std::size_t NUM_OF_STARTING_PARAMS_FIELDS =
    std::tuple_size_v<std::remove_const_t<decltype(STARTING_PARAMS_FIELDS)>>;
static_assert(NUM_OF_STARTING_PARAMS_FIELDS == 29);

// Calls visit(field) for every field in declaration order.
template <typename Visit>
void for_each_starting_params_field(Visit&& visit) {
  std::apply([&](const auto&... field) { (visit(field), ...); }, STARTING_PARAMS_FIELDS);
}

// Calls visit(field) for the fields in declaration order until one answers
// true; answers whether one did.
template <typename Visit>
bool any_starting_params_field(Visit&& visit) {
  return std::apply([&](const auto&... field) { return (visit(field) || ...); },
                    STARTING_PARAMS_FIELDS);
}

}  // namespace keldor
