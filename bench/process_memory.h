#pragma once
// What the kernel reports about this process's memory use.

#include <cstdint>

namespace KeldorBench {

// Resident set size now (VmRSS) in bytes; 0 when the kernel does not report it.
std::uint64_t residentBytes();

// Peak resident set size (VmHWM) in bytes; 0 when the kernel does not report it.
std::uint64_t peakResidentBytes();

}  // namespace KeldorBench
