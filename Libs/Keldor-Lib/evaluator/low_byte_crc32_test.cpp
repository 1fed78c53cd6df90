/*
 * Checks the sliced CRC-32 of the entries' low bytes against the standard check value and against
 * a plain bit-by-bit reference, so both the eight-entry blocks and the tail loop get exercised.
 */
#include "keldor/evaluator/low_byte_crc32.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace Keldor {
namespace {

// The checksum's definition: one table-free step per bit of each low byte.
std::uint32_t bitwiseCrc(const std::vector<std::uint8_t>& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const std::uint8_t byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
  }
  return ~crc;
}

TEST(LowByteCrc32, KnownValueAndOnlyTheLowByteCounts) {
  // "123456789" is the usual check string of CRC-32.
  const std::vector<std::int32_t> digits{'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  EXPECT_EQ(lowByteCrc32(digits), 0xCBF43926u);
  std::vector<std::int32_t> withHighBytes = digits;
  for (std::int32_t& entry : withHighBytes) {
    // Bits set only above the low byte must leave the checksum unchanged.
    entry |= 0x7A5C3100;
  }
  EXPECT_EQ(lowByteCrc32(withHighBytes), 0xCBF43926u);
}

TEST(LowByteCrc32, EveryLengthMatchesTheDefinition) {
  std::mt19937_64 rng(5);
  // Lengths 0 to 39 cover empty input, every tail size from 0 to 7, and up to four full
  // eight-entry blocks.
  for (std::size_t length = 0; length < 40; ++length) {
    std::vector<std::uint64_t> entries(length);
    std::vector<std::uint8_t> lowBytes(length);
    for (std::size_t i = 0; i < length; ++i) {
      entries[i] = rng();
      lowBytes[i] = static_cast<std::uint8_t>(entries[i]);
    }
    EXPECT_EQ(lowByteCrc32(entries), bitwiseCrc(lowBytes)) << "length " << length;
  }
}

}  // namespace
}  // namespace Keldor
