#pragma once
// How much memory the machine has, and how much a new tree may still take:
// the bounds a size estimate stops counting at and a build is refused beyond.

#include <cstdint>

namespace Keldor {

// The machine's physical memory in bytes.
std::uint64_t physicalMemoryBytes();

// The memory the system reports available for new allocations without
// swapping, in bytes; the physical memory when it reports nothing.
std::uint64_t availableMemoryBytes();

}  // namespace Keldor
