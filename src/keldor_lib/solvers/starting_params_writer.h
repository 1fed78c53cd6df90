#pragma once
// The two written forms of a spot: the reply text of "get_starting_params"
// (keys in declaration order) and the JSON value for crash reports (keys in
// byte order, as a JSON object value keeps them).

#include <string>

#include <nlohmann/json.hpp>

#include "starting_params.h"

namespace keldor {

std::string respond_starting_params(const IPostFlopStartingParameters& params);

nlohmann::json starting_params_to_json(const IPostFlopStartingParameters& params);

}  // namespace keldor
