#pragma once
// The blocking bodies of "build_post_flop_tree" and
// "estimate_post_flop_tree_size". They run on the blocking pool; a spot that
// fails validation is reported like an engine failure and never reaches the
// engine. Both answer the engine's size in bytes, 0 on any failure.

#include <cstdint>

#include "starting_params.h"

namespace keldor {

// Clears the registry's tree-built flag first; on a non-zero size stores the
// submitted spot and sets the flag again.
std::uint64_t build_post_flop_tree_blocking(const IPostFlopStartingParameters& params);

// Never touches the registry's flag or spot.
std::uint64_t estimate_post_flop_tree_size_blocking(const IPostFlopStartingParameters& params);

}  // namespace keldor
