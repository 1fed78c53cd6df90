/*
 * Writes JSON text into a string piece by piece. JsonText keeps the nesting depth, one bit per
 * open level marking it still empty, and whether a key was just written, so separate() knows
 * whether a comma goes before the next item. Numbers come from std::to_chars, with doubles
 * reshaped into the page's form and non-finite ones written as null. Keys and plain strings are
 * copied between quotes as they stand, without escaping. The empty bits live in one 64-bit word,
 * one per level.
 */
#include "json_text.h"

#include <array>
#include <charconv>
#include <cmath>

namespace keldor {

namespace {

// std::to_chars gives the shortest round-trip digits but writes exponents as
// "e+308" or "e-05" and whole numbers without a fraction; the page's form is
// "e308", "e-5" and "25.0".
void append_normalised(std::string& out, std::string_view digits) {
  // Examples: "1e+308" becomes "1e308", "1e-05" becomes "1e-5", "25" becomes "25.0", "0.5" is
  // kept.
  const std::size_t e = digits.find('e');
  if (e == std::string_view::npos) {
    out.append(digits);
    if (digits.find('.') == std::string_view::npos) {
      out.append(".0");
    }
    return;
  }
  out.append(digits.substr(0, e + 1));
  std::size_t pos = e + 1;
  if (digits[pos] == '+') {
    ++pos;
  } else if (digits[pos] == '-') {
    out.push_back('-');
    ++pos;
  }
  // Stops before the last character, so at least one exponent digit remains.
  while (pos + 1 < digits.size() && digits[pos] == '0') {
    ++pos;
  }
  out.append(digits.substr(pos));
}

}  // namespace

void append_double(std::string& out, double value) {
  // JSON has no infinity or NaN, so those are written as null.
  if (!std::isfinite(value)) {
    out.append("null");
    return;
  }
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  append_normalised(out, std::string_view(buffer.data(), result.ptr - buffer.data()));
}

std::string format_double(double value) {
  std::string out;
  append_double(out, value);
  return out;
}

void JsonText::separate() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (depth_ == 0) {
    return;
  }
  // Bit depth_ - 1 belongs to the innermost open container; while set, nothing has been written in
  // it, so the first item clears it and later items get a comma.
  const std::uint64_t bit = std::uint64_t{1} << (depth_ - 1);
  if ((empty_containers_ & bit) != 0) {
    empty_containers_ &= ~bit;
  } else {
    out_.push_back(',');
  }
}

void JsonText::open(char bracket) {
  separate();
  out_.push_back(bracket);
  // Marks the new level empty before descending: opening at depth 0 sets bit 0 and depth becomes
  // 1.
  empty_containers_ |= std::uint64_t{1} << depth_;
  ++depth_;
}

void JsonText::close(char bracket) {
  --depth_;
  // Cleared on close so a sibling container opened later at this depth starts from a known state.
  empty_containers_ &= ~(std::uint64_t{1} << depth_);
  out_.push_back(bracket);
}

JsonText& JsonText::begin_object() {
  open('{');
  return *this;
}

JsonText& JsonText::end_object() {
  close('}');
  return *this;
}

JsonText& JsonText::begin_array() {
  open('[');
  return *this;
}

JsonText& JsonText::end_array() {
  close(']');
  return *this;
}

JsonText& JsonText::key(std::string_view name) {
  separate();
  out_.push_back('"');
  out_.append(name);
  out_.append("\":");
  // Consumed by the next separate(), whether a value or an opening bracket follows.
  after_key_ = true;
  return *this;
}

JsonText& JsonText::value(double number) {
  separate();
  append_double(out_, number);
  return *this;
}

JsonText& JsonText::value(std::uint64_t number) {
  separate();
  // 24 characters hold the 20 digits of 2^64 - 1.
  std::array<char, 24> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
  out_.append(buffer.data(), result.ptr);
  return *this;
}

JsonText& JsonText::value(bool flag) {
  separate();
  out_.append(flag ? "true" : "false");
  return *this;
}

JsonText& JsonText::null() {
  separate();
  out_.append("null");
  return *this;
}

JsonText& JsonText::plain_string(std::string_view text) {
  separate();
  out_.push_back('"');
  out_.append(text);
  out_.push_back('"');
  return *this;
}

}  // namespace keldor
