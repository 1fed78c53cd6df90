#pragma once
// Checks a minisign signature: algorithm "Ed" signs the file itself, "ED" its
// BLAKE2b-512 hash; the global signature covers the signature and its trusted
// comment, so neither can be swapped. The file is read a piece at a time for
// "ED"; "Ed" needs it whole, so it is refused for files over 4 MiB.

#include <string>
#include <string_view>

namespace keldor {

// `file`: a descriptor of the signed file, read from its start whatever its
// position. `public_key_base64`: the base64 text of the two-line public key
// file. `signature_text`: the .minisig file's text (or its base64 form).
// Answers "" when the signature holds, with its trusted comment in
// `trusted_comment`, else why it does not.
std::string minisign_verify(int file, std::string_view public_key_base64,
                            std::string_view signature_text, std::string& trusted_comment);

}  // namespace keldor
