/*
 * Builds the readers' error texts and reads scalars out of nlohmann JSON values under shared
 * rules. Each scalar reader checks the kind first and the range second: a wrong kind answers
 * invalid_type, a number of the right kind but out of range answers invalid_value, and out is
 * written only on success. describe_json_value supplies the wording for the offending value in
 * every error.
 */
#include "json_reader_rules.h"

#include <limits>

#include "json_text.h"

namespace keldor {

namespace {

// Floats, even whole ones such as 3.0, are neither, so they fail as a wrong type.
bool is_integer(const nlohmann::json& value) {
  return value.is_number_unsigned() || value.is_number_integer();
}

// Integers built in memory may be signed although they are not negative.
bool is_negative(const nlohmann::json& value) {
  // Only called after is_integer, so get<std::int64_t> reads a signed integer.
  return !value.is_number_unsigned() && value.get<std::int64_t>() < 0;
}

// The unsigned integer of `value`, which is_integer and not negative.
std::uint64_t unsigned_of(const nlohmann::json& value) {
  // A non-negative signed value converts unchanged, for example signed 7 gives 7.
  return value.is_number_unsigned() ? value.get<std::uint64_t>()
                                    : static_cast<std::uint64_t>(value.get<std::int64_t>());
}

}  // namespace

std::string describe_json_value(const nlohmann::json& value) {
  using Type = nlohmann::json::value_t;
  switch (value.type()) {
    case Type::null:
      return "null";
    case Type::boolean:
      return value.get<bool>() ? "boolean `true`" : "boolean `false`";
    case Type::number_unsigned:
      return "integer `" + std::to_string(value.get<std::uint64_t>()) + "`";
    case Type::number_integer:
      return "integer `" + std::to_string(value.get<std::int64_t>()) + "`";
    case Type::number_float:
      return "floating point `" + format_double(value.get<double>()) + "`";
    case Type::string:
      // dump with the replace handler swaps invalid UTF-8 rather than throwing; the text carries
      // its quotes and escapes.
      return "string " + value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    case Type::array:
      return "sequence";
    case Type::object:
      return "map";
    case Type::binary:
    case Type::discarded:
      break;
  }
  // Binary and discarded values end here, both described as bytes.
  return "bytes";
}

std::string invalid_type(const nlohmann::json& value, std::string_view expected) {
  return "invalid type: " + describe_json_value(value) + ", expected " + std::string(expected);
}

std::string invalid_value(const nlohmann::json& value, std::string_view expected) {
  return "invalid value: " + describe_json_value(value) + ", expected " + std::string(expected);
}

std::string invalid_length(std::size_t length, std::string_view expected) {
  return "invalid length " + std::to_string(length) + ", expected " + std::string(expected);
}

std::string missing_field(std::string_view key) {
  return "missing field `" + std::string(key) + "`";
}

std::string duplicate_field(std::string_view key) {
  return "duplicate field `" + std::string(key) + "`";
}

// Kind before sign: -1 gives invalid value, while 1.5 or "1" give invalid type.
ReadError read_value(const nlohmann::json& value, std::uint64_t& out) {
  if (!is_integer(value)) {
    return invalid_type(value, "u64");
  }
  if (is_negative(value)) {
    return invalid_value(value, "u64");
  }
  out = unsigned_of(value);
  return std::nullopt;
}

ReadError read_value(const nlohmann::json& value, double& out) {
  // Integers are accepted too and converted by get<double>, so ones above 2^53 round to the
  // nearest double.
  if (!value.is_number()) {
    return invalid_type(value, "f64");
  }
  out = value.get<double>();
  return std::nullopt;
}

ReadError read_value(const nlohmann::json& value, bool& out) {
  if (!value.is_boolean()) {
    return invalid_type(value, "a boolean");
  }
  out = value.get<bool>();
  return std::nullopt;
}

ReadError read_value(const nlohmann::json& value, std::uint8_t& out) {
  if (!is_integer(value)) {
    return invalid_type(value, "u8");
  }
  // 255 passes; 256 answers "invalid value: integer `256`, expected u8".
  if (is_negative(value) || unsigned_of(value) > std::numeric_limits<std::uint8_t>::max()) {
    return invalid_value(value, "u8");
  }
  out = static_cast<std::uint8_t>(unsigned_of(value));
  return std::nullopt;
}

}  // namespace keldor
