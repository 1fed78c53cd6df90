#pragma once
// The program and its engine carry one build identity: a program never runs
// over an engine of another build, whether an install swapped it alone, a
// package upgrade left it behind or it was replaced by hand.

#include <filesystem>
#include <string>

namespace keldor {

// The engine library as this process loaded it, wherever it was found; empty
// when that cannot be told.
std::filesystem::path loaded_engine();

// Why this program must not run over the engine it loaded (from `engine`, as
// loaded_engine names it), naming both builds and what to do; "" when the
// engine is its own. An engine without an identity (any earlier release's) is
// one of another build, not a loader error: the identity is looked up by
// name, never linked.
std::string engine_mismatch(const std::filesystem::path& engine);

}  // namespace keldor
