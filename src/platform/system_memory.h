#pragma once

#include <cstdint>

namespace keldor {

// The machine's total physical memory in bytes, asked afresh on every call.
std::uint64_t total_physical_memory();

}  // namespace keldor
