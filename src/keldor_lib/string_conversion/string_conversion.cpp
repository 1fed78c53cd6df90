#include "string_conversion.h"

#include <cstdint>

#include "solvers/host_services.h"

namespace keldor {

namespace {

bool is_continuation(unsigned char byte) {
  return (byte & 0xC0U) == 0x80U;
}

// The length of the sequence that starts with `lead` and the range its second
// byte must lie in (narrower than 0x80..0xBF where the standard excludes
// overlong forms, surrogates and code points above U+10FFFF); 0 for a byte
// that cannot start a sequence.
struct SequenceRule {
  std::size_t length;
  unsigned char second_low;
  unsigned char second_high;
};

SequenceRule rule_of(unsigned char lead) {
  if (lead < 0x80U) {
    return {1, 0, 0};
  }
  if (lead >= 0xC2U && lead <= 0xDFU) {
    return {2, 0x80, 0xBF};
  }
  if (lead == 0xE0U) {
    return {3, 0xA0, 0xBF};
  }
  if (lead == 0xEDU) {
    return {3, 0x80, 0x9F};
  }
  if (lead >= 0xE1U && lead <= 0xEFU) {
    return {3, 0x80, 0xBF};
  }
  if (lead == 0xF0U) {
    return {4, 0x90, 0xBF};
  }
  if (lead >= 0xF1U && lead <= 0xF3U) {
    return {4, 0x80, 0xBF};
  }
  if (lead == 0xF4U) {
    return {4, 0x80, 0x8F};
  }
  return {0, 0, 0};
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const SequenceRule rule = rule_of(static_cast<unsigned char>(bytes[i]));
    if (rule.length == 0 || bytes.size() - i < rule.length) {
      return false;
    }
    if (rule.length > 1) {
      const auto second = static_cast<unsigned char>(bytes[i + 1]);
      if (second < rule.second_low || second > rule.second_high) {
        return false;
      }
      for (std::size_t k = 2; k < rule.length; ++k) {
        if (!is_continuation(static_cast<unsigned char>(bytes[i + k]))) {
          return false;
        }
      }
    }
    i += rule.length;
  }
  return true;
}

std::string engine_text_to_string(const char* text) {
  if (text == nullptr) {
    return {};
  }
  std::string copy(text);
  if (!is_valid_utf8(copy)) {
    panic("Invalid UTF-8");
  }
  return copy;
}

}  // namespace keldor
