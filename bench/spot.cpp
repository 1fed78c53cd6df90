/*
 * Turns a bench spot's JSON file into a named starting game state with its target exploitability,
 * and counts the combinations of a player's range the board leaves playable. Loading parses the
 * file once and converts each range and each size list through helpers that reject bad shapes. It
 * then passes every value positionally to the state's constructor, so their order must match it.
 */
#include "spot.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "spot_paths.h"

namespace KeldorBench {

namespace {

using Keldor::CardValue;
using Keldor::NUM_OF_COMBINATIONS;
using Keldor::RangeEntry;
using nlohmann::json;

// Throws unless there is exactly one weight per combination; the weights are copied into a
// fixed-size array because rangeFromWeights takes one.
std::vector<RangeEntry> rangeOf(const json& weights) {
  const auto values = weights.get<std::vector<double>>();
  if (values.size() != NUM_OF_COMBINATIONS) {
    throw std::runtime_error("a range needs 1326 weights");
  }
  std::array<double, NUM_OF_COMBINATIONS> fixed;
  std::copy(values.begin(), values.end(), fixed.begin());
  return Keldor::rangeFromWeights(fixed);
}

std::vector<double> sizesOf(const json& bets) {
  std::vector<double> sizes;
  for (const json& bet : bets) {
    // Any betType other than 0 throws rather than being read as a pot fraction.
    if (bet.at("betType").get<int>() != 0) {
      throw std::runtime_error("bench spots give sizes as pot fractions (betType 0)");
    }
    // Keeps only each bet's value, in file order.
    sizes.push_back(bet.at("value").get<double>());
  }
  return sizes;
}

}  // namespace

Spot loadSpot(const std::string& spot) {
  const std::string path = spotPath(spot);
  std::ifstream file(path);
  if (!file) {
    throw std::runtime_error("cannot read spot file " + path);
  }
  // A missing key or a value of the wrong JSON kind throws from at or get.
  const json params = json::parse(file);
  const auto sizes = [&](const char* key) { return sizesOf(params.at(key)); };
  const auto flag = [&](const char* key) { return params.at(key).get<bool>(); };
  // Arguments follow constructor order: board, pot, stack, rake and cap, thresholds, action cap,
  // both ranges, then for oop and then ip the bets, raises and all-in flag of flop, turn and
  // river.
  Keldor::PostFlopStartingGameState state(
      params.at("board").get<std::vector<CardValue>>(),
      params.at("startingPot").get<std::uint64_t>(),
      params.at("effectiveStack").get<std::uint64_t>(), params.at("rake").get<double>(),
      static_cast<double>(params.at("rakeCap").get<std::uint64_t>()),
      params.at("allInThreshold").get<double>(), params.at("mergingThreshold").get<double>(),
      params.at("maxNumberOfActions").get<std::uint64_t>(), rangeOf(params.at("oopRange")),
      rangeOf(params.at("ipRange")), sizes("oopFlopBets"), sizes("oopFlopRaises"),
      flag("oopFlopAllIn"), sizes("oopTurnBets"), sizes("oopTurnRaises"), flag("oopTurnAllIn"),
      sizes("oopRiverBets"), sizes("oopRiverRaises"), flag("oopRiverAllIn"), sizes("ipFlopBets"),
      sizes("ipFlopRaises"), flag("ipFlopAllIn"), sizes("ipTurnBets"), sizes("ipTurnRaises"),
      flag("ipTurnAllIn"), sizes("ipRiverBets"), sizes("ipRiverRaises"), flag("ipRiverAllIn"));
  // The name is the file's stem, so both a path to S3-flop.json and the bare name give S3-flop.
  return {std::filesystem::path(path).stem().string(), std::move(state),
          params.at("targetExploitability").get<double>()};
}

std::uint16_t unblockedHands(const Keldor::PostFlopStartingGameState& state, int player) {
  // Player 0 reads the oop range; any other value reads the ip range.
  const auto& range = player == 0 ? state.oopRange() : state.ipRange();
  const auto& board = state.board();
  const auto blocked = [&](CardValue card) {
    return std::find(board.begin(), board.end(), card) != board.end();
  };
  // An entry counts only when neither card is on the board; the count is narrowed to 16 bits.
  return static_cast<std::uint16_t>(std::count_if(range.begin(), range.end(), [&](const auto& e) {
    return !blocked(e.card1) && !blocked(e.card2);
  }));
}

}  // namespace KeldorBench
