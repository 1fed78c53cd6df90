#include "starting_params_bounds.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>
#include <type_traits>

#include "json_text.h"
#include "starting_params_fields.h"

namespace keldor {

namespace {

constexpr int FIRST_CARD = 1, LAST_CARD = 52;

// The words of a problem, joined (appended one by one: g++ 12 warns wrongly
// about chains of string additions).
std::string words(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (const std::string_view part : parts) {
    text.append(part);
  }
  return text;
}

// A number as the page would have written it.
std::string number_text(double value) {
  if (std::isnan(value)) {
    return "NaN";
  }
  if (std::isinf(value)) {
    return value > 0 ? "Infinity" : "-Infinity";
  }
  return format_double(value);
}

std::optional<std::string> board_out_of_bounds(const std::vector<std::uint8_t>& board) {
  for (std::size_t i = 0; i < board.size(); ++i) {
    if (board[i] < FIRST_CARD || board[i] > LAST_CARD) {
      return words({"board card ", std::to_string(board[i]), " is not a card from 1 to 52"});
    }
    if (std::find(board.begin(), board.begin() + static_cast<std::ptrdiff_t>(i), board[i]) !=
        board.begin() + static_cast<std::ptrdiff_t>(i)) {
      return words({"board card ", std::to_string(board[i]), " is repeated"});
    }
  }
  return std::nullopt;
}

std::optional<std::string> bets_out_of_bounds(std::string_view key, const std::vector<Bet>& bets) {
  for (const Bet& bet : bets) {
    if (bet.betType != PERCENT && bet.betType != MULTIPLIER) {
      return words({"bet type ", std::to_string(bet.betType), " in `", key,
                    "` is neither 0 (percent) nor 1 (multiplier)"});
    }
    if (!(bet.value >= 0.0 && bet.value <= MAX_BET_SIZE)) {
      return words(
          {"bet size ", number_text(bet.value), " in `", key, "` is not a size from 0 to 1000"});
    }
  }
  return std::nullopt;
}

// Rake is a fraction of the pot; the thresholds and the target only have a
// floor. NaN fails every comparison and is refused with the rest.
std::optional<std::string> number_out_of_bounds(std::string_view key, double value) {
  const bool fraction = key == "rake";
  const bool within = std::isfinite(value) && value >= 0.0 && (!fraction || value <= 1.0);
  if (within) {
    return std::nullopt;
  }
  return words(
      {"`", key, "` ", number_text(value),
       fraction ? " is not a fraction from 0 to 1" : " is not a finite number of 0 or more"});
}

}  // namespace

std::optional<std::string> starting_params_out_of_bounds(
    const IPostFlopStartingParameters& params) {
  std::optional<std::string> problem = board_out_of_bounds(params.board);
  any_starting_params_field([&](const auto& field) {
    if (problem) {
      return true;
    }
    const auto& value = field.of(params);
    using Value = std::remove_cvref_t<decltype(value)>;
    if constexpr (std::is_same_v<Value, double>) {
      problem = number_out_of_bounds(field.key, value);
    } else if constexpr (std::is_same_v<Value, std::vector<Bet>>) {
      problem = bets_out_of_bounds(field.key, value);
    }
    return problem.has_value();
  });
  return problem;
}

}  // namespace keldor
