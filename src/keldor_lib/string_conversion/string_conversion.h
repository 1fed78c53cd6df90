#pragma once
// Text the engine hands out (NUL-terminated bytes) as host text.

#include <string>
#include <string_view>

namespace keldor {

// The bytes before the terminating NUL; a null text is the empty text. Bytes
// that are not valid UTF-8 are an impossible state: panic "Invalid UTF-8".
std::string engine_text_to_string(const char* text);

// Whether `bytes` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

}  // namespace keldor
