#pragma once
// Reads a spot sent by the page. Both forms are accepted: an object keyed by
// field name (members visited in byte order of their keys, unknown keys
// skipped) and an array of the 29 fields in declaration order. No value is
// range-checked here; validation decides what may reach the engine.

#include <nlohmann/json.hpp>

#include "json_reader_rules.h"
#include "read_result.h"
#include "starting_params.h"

namespace keldor {

ReadResult<IPostFlopStartingParameters> read_starting_params(const nlohmann::json& value);

// A Bet as an object {"value", "betType"} or as the array [value, betType].
ReadError read_value(const nlohmann::json& value, Bet& out);

}  // namespace keldor
