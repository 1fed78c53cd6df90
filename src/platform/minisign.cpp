/*
 * Reads a minisign public key and checks a detached minisign signature against an open file. The
 * key's id must match the signature's id. The signature is then verified over the file's BLAKE2b
 * hash ("ED") or over the whole file ("Ed"), and finally the global signature is verified over the
 * signature and its trusted comment. `minisign_verify` returns an empty string on success and
 * otherwise a message saying what failed.
 */
#include "minisign.h"

#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "file_io.h"

namespace keldor {

namespace {

constexpr std::size_t kKeyIdSize = std::tuple_size_v<decltype(MinisignPublicKey::key_id)>;
static_assert(std::tuple_size_v<decltype(MinisignPublicKey::key)> == crypto_sign_PUBLICKEYBYTES);
// "Ed", the key id and the key.
constexpr std::size_t kKeyLineSize = 2 + kKeyIdSize + crypto_sign_PUBLICKEYBYTES;
// 4 MiB, the bound the legacy-form error message names.
constexpr std::size_t kLegacyFormLimit = std::size_t{4} << 20;

// Feeds the whole file to `take` a piece at a time; false when it cannot be read.
bool read_pieces(int fd, const std::function<void(const unsigned char*, std::size_t)>& take) {
  // One 64 KiB buffer is reused for every piece, so memory use does not grow with the file.
  std::array<unsigned char, 64 * 1024> piece{};
  std::uint64_t offset = 0;
  for (;;) {
    const ssize_t length = read_at(fd, offset, piece.data(), piece.size());
    if (length < 0) {
      return false;
    }
    if (length == 0) {
      return true;
    }
    take(piece.data(), static_cast<std::size_t>(length));
    offset += static_cast<std::uint64_t>(length);
  }
}

std::optional<std::vector<unsigned char>> from_base64(std::string_view text) {
  // Decoded base64 is always shorter than its text, so `text.size()` bytes are enough. Spaces, CR
  // and LF in the text are skipped.
  std::vector<unsigned char> bytes(text.size());
  std::size_t length = 0;
  if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), " \r\n", &length,
                        nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
    return std::nullopt;
  }
  bytes.resize(length);
  return bytes;
}

// Splits on LF and drops a trailing CR. "a\r\n\nb\n" gives "a", "" and "b": a final newline adds
// no empty last line.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    auto line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    lines.push_back(line);
    if (end == std::string_view::npos) {
      break;
    }
    text.remove_prefix(end + 1);
  }
  return lines;
}

// A key file or signature file may arrive as text or as base64 of that text.
std::string as_text(std::string_view text) {
  // Any newline means the text is the file itself. Otherwise it is decoded, and a failed decode
  // gives "", which then fails as malformed.
  if (text.find('\n') != std::string_view::npos) {
    return std::string(text);
  }
  const auto decoded = from_base64(text);
  return decoded ? std::string(decoded->begin(), decoded->end()) : std::string();
}

}  // namespace

std::optional<MinisignPublicKey> parse_minisign_public_key(std::string_view text) {
  // `sodium_init` returns 1 when already started, so only a negative value is a failure.
  if (sodium_init() < 0) {
    return std::nullopt;
  }
  // The text is first taken as the base64 key line itself.
  auto key = from_base64(text);
  // It decoded, but not to a key line's size, so the decoded bytes are read as a key file.
  if (key && key->size() != kKeyLineSize) {
    // Not the key line itself: the key file, whose second line it is.
    const std::string file(key->begin(), key->end());
    const auto lines = lines_of(file);
    constexpr std::string_view comment_prefix = "untrusted comment:";
    // A key file must be exactly two lines, the first starting with the comment prefix.
    key = lines.size() == 2 && lines[0].substr(0, comment_prefix.size()) == comment_prefix
              ? from_base64(lines[1])
              : std::nullopt;
  }
  // A key line is "Ed", then the key id, then the key.
  if (!key || key->size() != kKeyLineSize || (*key)[0] != 'E' || (*key)[1] != 'd') {
    return std::nullopt;
  }
  MinisignPublicKey parsed;
  std::copy_n(key->begin() + 2, kKeyIdSize, parsed.key_id.begin());
  std::copy_n(key->begin() + 2 + kKeyIdSize, parsed.key.size(), parsed.key.begin());
  return parsed;
}

std::string minisign_verify(int file, const MinisignPublicKey& public_key_of_updates,
                            std::string_view signature_text, std::string& trusted_comment) {
  if (sodium_init() < 0) {
    return "the signature library could not start";
  }
  const std::string signature_file = as_text(signature_text);
  const auto lines = lines_of(signature_file);
  constexpr std::string_view trusted_prefix = "trusted comment: ";
  if (lines.size() < 4 || lines[2].substr(0, trusted_prefix.size()) != trusted_prefix) {
    return "the signature is malformed";
  }
  const auto signature = from_base64(lines[1]);
  const auto global = from_base64(lines[3]);
  // The signature is two algorithm bytes, the key id and the signature proper, and the global
  // signature is a bare signature.
  if (!signature || signature->size() != 2 + kKeyIdSize + crypto_sign_BYTES || !global ||
      global->size() != crypto_sign_BYTES) {
    return "the signature is malformed";
  }
  // The key id is compared before any byte of the file is read.
  if (!std::equal(public_key_of_updates.key_id.begin(), public_key_of_updates.key_id.end(),
                  signature->begin() + 2)) {
    return "the signature was made with another key";
  }
  const unsigned char* public_key = public_key_of_updates.key.data();
  const unsigned char* signature_bytes = signature->data() + 2 + kKeyIdSize;
  const std::string_view algorithm(reinterpret_cast<const char*>(signature->data()), 2);
  int verdict = -1;
  if (algorithm == "ED") {
    crypto_generichash_state state;
    // An unkeyed BLAKE2b hash at its longest output, fed in pieces, so a file of any size can be
    // hashed.
    crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
    if (!read_pieces(file, [&state](const unsigned char* piece, std::size_t length) {
          crypto_generichash_update(&state, piece, length);
        })) {
      return "the downloaded file cannot be read";
    }
    std::array<unsigned char, crypto_generichash_BYTES_MAX> hash{};
    crypto_generichash_final(&state, hash.data(), hash.size());
    verdict = crypto_sign_verify_detached(signature_bytes, hash.data(), hash.size(), public_key);
  } else if (algorithm == "Ed") {
    // The legacy form signs the file itself, which the signature library can
    // only take whole: held in memory, so only while it is small.
    struct stat status {};
    // Checked with `fstat` before reading, so an oversized file is refused without being loaded.
    if (::fstat(file, &status) != 0 ||
        static_cast<std::size_t>(status.st_size) > kLegacyFormLimit) {
      return "the signature is of minisign's legacy form, accepted only for files up to 4 MiB";
    }
    std::vector<unsigned char> data;
    if (!read_pieces(file,
                     [&data](const unsigned char* piece, std::size_t length) {
                       data.insert(data.end(), piece, piece + length);
                     }) ||
        data.size() > kLegacyFormLimit) {
      return "the downloaded file cannot be read";
    }
    verdict = crypto_sign_verify_detached(signature_bytes, data.data(), data.size(), public_key);
  } else {
    return "the signature algorithm is unknown";
  }
  if (verdict != 0) {
    return "the signature does not match the file";
  }
  // The global signature covers the signature bytes followed by the trusted comment's text.
  std::vector<unsigned char> covered(signature_bytes, signature_bytes + crypto_sign_BYTES);
  const auto comment = lines[2].substr(trusted_prefix.size());
  covered.insert(covered.end(), comment.begin(), comment.end());
  if (crypto_sign_verify_detached(global->data(), covered.data(), covered.size(), public_key) !=
      0) {
    return "the signature's trusted comment was altered";
  }
  // Set only after every check has passed, so a failure leaves the caller's string as it was.
  trusted_comment = comment;
  return {};
}

}  // namespace keldor
