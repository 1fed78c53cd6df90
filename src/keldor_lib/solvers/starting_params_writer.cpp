/*
 * Writes a spot in two forms, both driven by for_each_starting_params_field, which hands each
 * field's key and accessor to a generic lambda. The reply text is built in one JsonText pass,
 * where overload resolution on the field's type picks a write_field. The crash-report value is an
 * nlohmann::json object filled key by key through value_of.
 */
#include "starting_params_writer.h"

#include "json_text.h"
#include "starting_params_fields.h"

namespace keldor {

namespace {

void write_field(JsonText& out, std::uint64_t value) {
  out.value(value);
}

void write_field(JsonText& out, double value) {
  out.value(value);
}

void write_field(JsonText& out, bool value) {
  out.value(value);
}

void write_field(JsonText& out, const std::vector<std::uint8_t>& cards) {
  out.begin_array();
  for (const std::uint8_t card : cards) {
    // Widened to uint64_t so each card goes out through the integer overload as a number.
    out.value(std::uint64_t{card});
  }
  out.end_array();
}

void write_field(JsonText& out, const std::vector<double>& weights) {
  out.begin_array();
  for (const double weight : weights) {
    out.value(weight);
  }
  out.end_array();
}

void write_field(JsonText& out, const std::vector<Bet>& bets) {
  out.begin_array();
  for (const Bet& bet : bets) {
    out.begin_object();
    out.key("value").value(bet.value);
    out.key("betType").value(std::uint64_t{bet.betType});
    out.end_object();
  }
  out.end_array();
}

// This plain function is preferred over the template below for Bet lists, so each Bet becomes an
// object holding value and betType.
nlohmann::json value_of(const std::vector<Bet>& bets) {
  nlohmann::json list = nlohmann::json::array();
  for (const Bet& bet : bets) {
    list.push_back({{"value", bet.value}, {"betType", bet.betType}});
  }
  return list;
}

template <typename T>
nlohmann::json value_of(const T& value) {
  return value;
}

}  // namespace

std::string respond_starting_params(const IPostFlopStartingParameters& params) {
  JsonText out;
  // Two ranges of 1326 weights ("0.0," / "1.0,") dominate the text.
  out.reserve(12 * 1024);
  out.begin_object();
  for_each_starting_params_field([&](const auto& field) {
    out.key(field.key);
    write_field(out, field.of(params));
  });
  out.end_object();
  return out.take();
}

nlohmann::json starting_params_to_json(const IPostFlopStartingParameters& params) {
  nlohmann::json object = nlohmann::json::object();
  for_each_starting_params_field(
      [&](const auto& field) { object[std::string(field.key)] = value_of(field.of(params)); });
  return object;
}

}  // namespace keldor
