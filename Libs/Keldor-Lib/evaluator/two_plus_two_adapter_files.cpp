// The evaluator's two file forms: the raw rank table and the Brotli-compressed
// identifier table.

#include <brotli/decode.h>
#include <brotli/encode.h>

#include <fstream>
#include <iostream>
#include <span>
#include <stdexcept>
#include <vector>

#include "keldor/evaluator/low_byte_crc32.h"
#include "keldor/evaluator/two_plus_two_adapter.h"

namespace Keldor {

namespace {

// Checksum of a correctly generated identifier table (low byte of every identifier).
constexpr std::uint32_t EXPECTED_IDS_CRC = 0x33277890;

constexpr std::size_t HAND_RANKS_BYTES = TwoPlusTwoAdapter::HAND_RANKS_SIZE * sizeof(std::int32_t);
constexpr std::size_t IDS_BYTES = TwoPlusTwoAdapter::ID_TABLE_SIZE * sizeof(HandId);
constexpr int IDS_QUALITY = 11;
constexpr int IDS_WINDOW_BITS = 22;

void requirePath(const std::string& path) {
  if (path.empty()) {
    throw std::invalid_argument("Path cannot be empty.s");
  }
}

// A save that cannot be completed (the file cannot be opened, or a write or the
// close fails, e.g. on a full disk) reports failure rather than leaving a
// truncated file behind as if it were good.
void writeFile(const std::string& path, const char* bytes, std::size_t size, const char* failure) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    throw std::runtime_error(failure);
  }
  file.write(bytes, static_cast<std::streamsize>(size));
  file.close();
  if (!file) {
    throw std::runtime_error(failure);
  }
}

}  // namespace

void TwoPlusTwoAdapter::saveHandRanks(const std::string& path) const {
  requirePath(path);
  writeFile(path, reinterpret_cast<const char*>(handRanks_.get()), HAND_RANKS_BYTES,
            "Hand Ranks Save Failed");
}

void TwoPlusTwoAdapter::saveIds(const std::string& path) const {
  requirePath(path);
  std::ofstream probe(path, std::ios::binary | std::ios::trunc);
  if (!probe) {
    throw std::runtime_error("IDs table Save Failed");
  }
  probe.close();
  std::vector<std::uint8_t> compressed(BrotliEncoderMaxCompressedSize(IDS_BYTES));
  std::size_t compressedSize = compressed.size();
  const bool encoded = BrotliEncoderCompress(
      IDS_QUALITY, IDS_WINDOW_BITS, BROTLI_MODE_GENERIC, IDS_BYTES,
      reinterpret_cast<const std::uint8_t*>(ids_.get()), &compressedSize, compressed.data());
  if (!encoded || compressedSize == 0) {
    throw std::runtime_error("Compression failed.");
  }
  writeFile(path, reinterpret_cast<const char*>(compressed.data()), compressedSize,
            "IDs table Save Failed");
}

void TwoPlusTwoAdapter::loadHandRanks(const std::string& path) {
  requirePath(path);
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::cout << "Problem opening the Input File!\n";
    throw std::runtime_error("Hand Ranks Open Failed");
  }
  file.read(reinterpret_cast<char*>(handRanks_.get()), HAND_RANKS_BYTES);
  if (!file || static_cast<std::size_t>(file.gcount()) != HAND_RANKS_BYTES) {
    std::cout << "Problem reading the Input File!\n";
    throw std::runtime_error("Hand Ranks Read Failed");
  }
  file.close();
  if (!verifyHandRanks()) {
    throw std::runtime_error("Table is corrupt.");
  }
  tablesReady_ = 1;
  straightTables_.generate();
}

// The decoder's status is not consulted: the checksum decides. The identifiers
// are decoded aside and only taken over once they pass it, so a damaged file
// leaves the table as it was.
void TwoPlusTwoAdapter::loadIds(const std::string& path) {
  requirePath(path);
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    throw std::runtime_error("Problem opening the Input File!");
  }
  std::vector<std::uint8_t> compressed(IDS_BYTES, 0);
  file.read(reinterpret_cast<char*>(compressed.data()), IDS_BYTES);
  std::vector<HandId> decoded(ID_TABLE_SIZE, 0);
  std::size_t decodedSize = IDS_BYTES;
  BrotliDecoderDecompress(compressed.size(), compressed.data(), &decodedSize,
                          reinterpret_cast<std::uint8_t*>(decoded.data()));
  if (lowByteCrc32(std::span<const HandId>(decoded)) != EXPECTED_IDS_CRC) {
    throw std::runtime_error("Checksum failed, tables corrupt.");
  }
  std::copy(decoded.begin(), decoded.end(), ids_.get());
  idCount_ = ID_COUNT;
  progress_ = ID_TABLE_SIZE;
}

}  // namespace Keldor
