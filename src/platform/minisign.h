#pragma once
// Checks a minisign signature: algorithm "Ed" signs the file itself, "ED" its
// BLAKE2b-512 hash; the global signature covers the signature and its trusted
// comment, so neither can be swapped. The file is read a piece at a time for
// "ED"; "Ed" needs it whole, so it is refused for files over 4 MiB.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace keldor {

struct MinisignPublicKey {
  std::array<unsigned char, 8> key_id{};
  std::array<unsigned char, 32> key{};
};

// The public key in either form its holder has it: the key line minisign
// prints ("RW...", base64 of "Ed", the key id and the key), or base64 of the
// whole key file (its untrusted comment line, then that key line). Nothing
// when the text is neither.
std::optional<MinisignPublicKey> parse_minisign_public_key(std::string_view text);

// `file`: a descriptor of the signed file, read from its start whatever its
// position. `signature_text`: the .minisig file's text (or its base64 form).
// Answers "" when the signature holds, with its trusted comment in
// `trusted_comment`, else why it does not.
std::string minisign_verify(int file, const MinisignPublicKey& public_key,
                            std::string_view signature_text, std::string& trusted_comment);

}  // namespace keldor
