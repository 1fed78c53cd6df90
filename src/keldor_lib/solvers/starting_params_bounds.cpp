#include "starting_params_bounds.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>
#include <type_traits>

#include "json_text.h"
#include "keldor_engine.h"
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

// Says the limit too: a user who meets one bound learns the rule behind both.
std::string more_than_largest(std::string_view key, std::uint64_t value, std::uint64_t largest,
                              std::string_view largest_what) {
  return words({"`", key, "` ", std::to_string(value), " is more than ", std::to_string(largest),
                ", the largest ", largest_what,
                ": the pot and both stacks together may come to at most ",
                std::to_string(KELDOR_MAX_CHIPS), " chips"});
}

// A tree holds the final pot, the starting pot plus both stacks, so the two
// fields are bounded together. The refusal names the one that takes the larger
// share, with its largest value beside the other's; when only the other can
// bring the total within the limit, that one.
std::optional<std::string> pot_and_stack_out_of_bounds(std::uint64_t pot, std::uint64_t stack) {
  if (keldor_chips_fit(pot, stack, 0)) {
    return std::nullopt;
  }
  const bool room_for_a_pot = stack <= (KELDOR_MAX_CHIPS - 1) / 2;
  const bool room_for_a_stack = pot <= KELDOR_MAX_CHIPS - 2;
  const bool stack_takes_more = stack > pot / 2;
  if (room_for_a_stack && (stack_takes_more || !room_for_a_pot)) {
    return more_than_largest("effectiveStack", stack, (KELDOR_MAX_CHIPS - pot) / 2,
                             words({"stack with a pot of ", std::to_string(pot)}));
  }
  // When neither alone can bring the total within the limit, the pot is
  // measured against the smallest stack, 1 chip.
  const std::uint64_t other = room_for_a_pot ? stack : 1;
  return more_than_largest("startingPot", pot, KELDOR_MAX_CHIPS - 2 * other,
                           words({"pot with a stack of ", std::to_string(other)}));
}

// The stack is judged with the pot, which comes first; the action limit
// counts no chips.
std::optional<std::string> chips_out_of_bounds(std::string_view key,
                                               const IPostFlopStartingParameters& params) {
  if (key == "startingPot") {
    return pot_and_stack_out_of_bounds(params.startingPot, params.effectiveStack);
  }
  if (key == "rakeCap" && params.rakeCap > KELDOR_MAX_CHIPS) {
    return more_than_largest(key, params.rakeCap, KELDOR_MAX_CHIPS, "rake cap");
  }
  return std::nullopt;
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
    } else if constexpr (std::is_same_v<Value, std::uint64_t>) {
      problem = chips_out_of_bounds(field.key, params);
    } else if constexpr (std::is_same_v<Value, std::vector<Bet>>) {
      problem = bets_out_of_bounds(field.key, value);
    }
    return problem.has_value();
  });
  return problem;
}

}  // namespace keldor
