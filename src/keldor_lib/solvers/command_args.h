#pragma once
// Readers of the arguments of the solver commands. They run on the
// dispatching thread before a command's body; an argument that cannot be read
// is answered with the shell's argument error and the body never runs.

#include <cstdint>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "read_result.h"
#include "starting_params.h"

namespace keldor {

// The key "payload" of the invocation's argument object, read as a spot. The
// error is the reader's text (or the shell's text for a missing key).
ReadResult<IPostFlopStartingParameters> read_starting_params_arg(const nlohmann::json& args);

// The key "actions": the path of a node, a list of unsigned 64-bit steps.
ReadResult<std::vector<std::uint64_t>> read_actions_arg(const nlohmann::json& args);

}  // namespace keldor
