#pragma once
// The type rules every reader of the page's JSON shares: a value of the wrong
// kind, a number out of a field's range or an array of the wrong length gives
// one error text, and the first error ends reading. A failed read answers the
// text; a successful one answers std::nullopt and stores the value.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace keldor {

using ReadError = std::optional<std::string>;

// The reader's description of an offending value: "integer `-1`",
// "floating point `25.0`", "string \"x\"", "sequence", "map", "null", ...
std::string describe_json_value(const nlohmann::json& value);

std::string invalid_type(const nlohmann::json& value, std::string_view expected);
std::string invalid_value(const nlohmann::json& value, std::string_view expected);
std::string invalid_length(std::size_t length, std::string_view expected);
std::string missing_field(std::string_view key);
std::string duplicate_field(std::string_view key);

// A JSON integer 0 to 2^64 - 1; fractions and exponents are not integers.
ReadError read_value(const nlohmann::json& value, std::uint64_t& out);
// Any JSON number.
ReadError read_value(const nlohmann::json& value, double& out);
ReadError read_value(const nlohmann::json& value, bool& out);
// A JSON integer 0 to 255.
ReadError read_value(const nlohmann::json& value, std::uint8_t& out);

// An array of any length whose elements follow the element's rule.
template <typename T>
ReadError read_value(const nlohmann::json& value, std::vector<T>& out) {
  if (!value.is_array()) {
    return invalid_type(value, "a sequence");
  }
  std::vector<T> elements(value.size());
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (ReadError error = read_value(value[i], elements[i])) {
      return error;
    }
  }
  out = std::move(elements);
  return std::nullopt;
}

}  // namespace keldor
