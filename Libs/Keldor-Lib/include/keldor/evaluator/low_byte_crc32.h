#pragma once
// The evaluator's damage check: a standard CRC-32 (reflected polynomial
// 0xEDB88320, initial value 0xFFFFFFFF, final complement) fed one byte per
// table entry, the entry's low byte. The expected values of the rank table and
// the identifier table are constants of the program.

#include <cstdint>
#include <span>

namespace Keldor {

std::uint32_t lowByteCrc32(std::span<const std::int32_t> entries);
std::uint32_t lowByteCrc32(std::span<const std::uint64_t> entries);

}  // namespace Keldor
