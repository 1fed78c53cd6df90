#include "keldor/evaluator/low_byte_crc32.h"

#include <array>

namespace Keldor {

namespace {

using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;

// Table k advances the CRC over a byte followed by k zero bytes, so eight
// bytes are folded in with eight independent look-ups ("slicing by eight")
// instead of a chain of eight dependent ones. Table 0 is the standard table.
constexpr CrcTables makeCrcTables() {
  CrcTables tables{};
  for (std::uint32_t byte = 0; byte < 256; ++byte) {
    std::uint32_t crc = byte;
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    tables[0][byte] = crc;
  }
  for (std::size_t k = 1; k < tables.size(); ++k) {
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
      const std::uint32_t previous = tables[k - 1][byte];
      tables[k][byte] = (previous >> 8) ^ tables[0][previous & 0xFF];
    }
  }
  return tables;
}

constexpr CrcTables CRC_TABLES = makeCrcTables();

template <typename Entry>
std::uint8_t lowByte(Entry entry) {
  return static_cast<std::uint8_t>(entry);
}

template <typename Entry>
std::uint32_t crcOfLowBytes(std::span<const Entry> entries) {
  std::uint32_t crc = 0xFFFFFFFFu;
  std::size_t i = 0;
  for (; i + 8 <= entries.size(); i += 8) {
    const std::uint32_t first =
        crc ^ (lowByte(entries[i]) | lowByte(entries[i + 1]) << 8 | lowByte(entries[i + 2]) << 16 |
               std::uint32_t{lowByte(entries[i + 3])} << 24);
    crc = CRC_TABLES[7][first & 0xFF] ^ CRC_TABLES[6][(first >> 8) & 0xFF] ^
          CRC_TABLES[5][(first >> 16) & 0xFF] ^ CRC_TABLES[4][first >> 24] ^
          CRC_TABLES[3][lowByte(entries[i + 4])] ^ CRC_TABLES[2][lowByte(entries[i + 5])] ^
          CRC_TABLES[1][lowByte(entries[i + 6])] ^ CRC_TABLES[0][lowByte(entries[i + 7])];
  }
  for (; i < entries.size(); ++i) {
    crc = (crc >> 8) ^ CRC_TABLES[0][(crc ^ lowByte(entries[i])) & 0xFF];
  }
  return ~crc;
}

}  // namespace

std::uint32_t lowByteCrc32(std::span<const std::int32_t> entries) {
  return crcOfLowBytes(entries);
}

std::uint32_t lowByteCrc32(std::span<const std::uint64_t> entries) {
  return crcOfLowBytes(entries);
}

}  // namespace Keldor
