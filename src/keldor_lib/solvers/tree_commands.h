#pragma once
// The blocking bodies of "build_post_flop_tree" and
// "estimate_post_flop_tree_size". They run on the blocking pool; a spot that
// fails validation is reported like an engine failure and never reaches the
// engine. Both answer the engine's size in bytes, 0 on any failure, or the
// refusal of an engine that is busy with something they must not overlap.

#include <cstdint>
#include <variant>

#include "engine_claims.h"
#include "starting_params.h"

namespace keldor {

using TreeAnswer = std::variant<std::uint64_t, Refusal>;

// Refused while training runs. Otherwise clears the registry's tree-built
// flag first; on a non-zero size stores the submitted spot and sets the flag
// again.
TreeAnswer build_post_flop_tree_blocking(const IPostFlopStartingParameters& params);

// Never touches the registry's flag or spot. An estimate that a newer one
// superseded answers 0, as a cancelled one does.
TreeAnswer estimate_post_flop_tree_size_blocking(const IPostFlopStartingParameters& params);

}  // namespace keldor
