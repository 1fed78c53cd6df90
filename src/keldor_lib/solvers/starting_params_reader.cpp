/*
 * Turns a JSON value into a spot. An object is read member by member: each key is looked up in the
 * field table, and its position is marked in a bitset. A repeated key is refused, and once all
 * members are read, the first unmarked field in declaration order is reported missing; keys not in
 * the table are passed over. An array is read by position against the same table and then checked
 * for length. Bets have their own object and array readers behind read_value, and the first error
 * stops reading.
 */
#include "starting_params_reader.h"

#include <bitset>

#include "starting_params_fields.h"

namespace keldor {

namespace {

// The "expected" halves of the type and length errors, worded as the tests quote them.
constexpr std::string_view PARAMS_STRUCT = "struct IPostFlopStartingParameters";
constexpr std::string_view PARAMS_TUPLE = "struct IPostFlopStartingParameters with 29 elements";
constexpr std::string_view FEWER_ELEMENTS = "fewer elements in array";

using MetFields = std::bitset<NUM_OF_STARTING_PARAMS_FIELDS>;

// index counts the table fields passed before the key matches, so it is that field's bit in met; a
// key that matches no field leaves error empty and is skipped.
ReadError read_member(std::string_view key, const nlohmann::json& value,
                      IPostFlopStartingParameters& params, MetFields& met) {
  ReadError error;
  std::size_t index = 0;
  any_starting_params_field([&](const auto& field) {
    if (field.key != key) {
      ++index;
      return false;
    }
    if (met[index]) {
      error = duplicate_field(field.key);
    } else {
      met[index] = true;
      // Reads straight into the matching member with the read_value overload for its type.
      error = read_value(value, field.of(params));
    }
    return true;
  });
  return error;
}

// index advances on every visit, so the first clear bit names the earliest absent field: with
// board and startingPot both absent, startingPot is reported.
ReadError first_missing_field(const MetFields& met) {
  ReadError error;
  std::size_t index = 0;
  any_starting_params_field([&](const auto& field) {
    if (!met[index++]) {
      error = missing_field(field.key);
      return true;
    }
    return false;
  });
  return error;
}

// nlohmann's object keeps one member per key, sorted by key bytes.
ReadError read_object(const nlohmann::json& object, IPostFlopStartingParameters& params) {
  MetFields met;
  for (const auto& [key, value] : object.items()) {
    // All present members are read before absences are checked, so a wrong kind is reported ahead
    // of a missing key.
    if (ReadError error = read_member(key, value, params, met)) {
      return error;
    }
  }
  return first_missing_field(met);
}

// Elements are read in order, so an element's error comes before a short
// array's length error.
ReadError read_array(const nlohmann::json& array, IPostFlopStartingParameters& params) {
  ReadError error;
  std::size_t index = 0;
  any_starting_params_field([&](const auto& field) {
    // For a short array, the error gives the real length against the 29-element tuple, after the
    // elements present have been read.
    if (index >= array.size()) {
      error = invalid_length(array.size(), PARAMS_TUPLE);
    } else {
      error = read_value(array[index++], field.of(params));
    }
    return error.has_value();
  });
  // A longer array is refused only after all 29 fields have read without error.
  if (!error && array.size() > NUM_OF_STARTING_PARAMS_FIELDS) {
    error = invalid_length(array.size(), FEWER_ELEMENTS);
  }
  return error;
}

// Keys other than value and betType are skipped; when both are absent, value is the one reported.
ReadError read_bet_object(const nlohmann::json& object, Bet& out) {
  bool has_value = false;
  bool has_bet_type = false;
  for (const auto& [key, member] : object.items()) {
    ReadError error;
    if (key == "betType") {
      has_bet_type = true;
      error = read_value(member, out.betType);
    } else if (key == "value") {
      has_value = true;
      error = read_value(member, out.value);
    }
    if (error) {
      return error;
    }
  }
  if (!has_value) {
    return missing_field("value");
  }
  if (!has_bet_type) {
    return missing_field("betType");
  }
  return std::nullopt;
}

ReadError read_bet_array(const nlohmann::json& array, Bet& out) {
  if (array.empty()) {
    return invalid_length(0, "struct Bet with 2 elements");
  }
  // The first element is read before the length is checked, so [["x"]] reports the string and not
  // a length of 1.
  if (ReadError error = read_value(array[0], out.value)) {
    return error;
  }
  if (array.size() < 2) {
    return invalid_length(array.size(), "struct Bet with 2 elements");
  }
  if (ReadError error = read_value(array[1], out.betType)) {
    return error;
  }
  // A third element is refused only after both fields have read.
  if (array.size() > 2) {
    return invalid_length(array.size(), FEWER_ELEMENTS);
  }
  return std::nullopt;
}

}  // namespace

ReadError read_value(const nlohmann::json& value, Bet& out) {
  if (value.is_object()) {
    return read_bet_object(value, out);
  }
  if (value.is_array()) {
    return read_bet_array(value, out);
  }
  return invalid_type(value, "struct Bet");
}

// Starts from a default-initialized spot; on failure only the error is returned and the partly
// filled spot is dropped.
ReadResult<IPostFlopStartingParameters> read_starting_params(const nlohmann::json& value) {
  IPostFlopStartingParameters params;
  ReadError error;
  if (value.is_object()) {
    error = read_object(value, params);
  } else if (value.is_array()) {
    error = read_array(value, params);
  } else {
    error = invalid_type(value, PARAMS_STRUCT);
  }
  if (error) {
    return ReadResult<IPostFlopStartingParameters>::failure(std::move(*error));
  }
  return params;
}

}  // namespace keldor
