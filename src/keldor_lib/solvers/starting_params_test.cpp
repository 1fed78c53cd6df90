// The spot's JSON forms: the reply of "get_starting_params", the reader of
// both forms with its error texts, the crash-report value, and the default
// spot with the ranges built from the hand-class ranking.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <numeric>
#include <sstream>
#include <string>

#include "command_args.h"
#include "post_flop_solver_state.h"
#include "solver_commands.h"
#include "starting_params.h"
#include "starting_params_reader.h"
#include "starting_params_writer.h"

namespace keldor {
namespace {

using nlohmann::json;

// Reads the whole file; a file that cannot be opened yields an empty string, so the golden
// comparison fails instead of throwing.
std::string read_file(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The default spot as the reply writes it, parsed into a json value whose object keeps its keys
// sorted.
json default_params_json() {
  return json::parse(respond_starting_params(default_starting_params()));
}

TEST(StartingParams, DefaultReplyMatchesTheGoldenText) {
  const std::string reply = respond_starting_params(default_starting_params());
  // The reply carries no trailing newline, while the golden file ends with one.
  EXPECT_EQ(reply + "\n", read_file(KELDOR_BRIDGE_TESTDATA "/default_starting_params.json"));
  // Keys come in declaration order, and whole doubles keep their ".0", as in rake 0.0 and weights
  // 1.0.
  EXPECT_TRUE(reply.starts_with(
      R"({"startingPot":25,"effectiveStack":50,"rake":0.0,"rakeCap":0,"allInThreshold":0.67,)"
      R"("mergingThreshold":0.1,"maxNumberOfActions":4,"targetExploitability":0.5,)"
      R"("board":[52,40,34,26,44],"oopRange":[1.0,1.0,)"));
  // A bet is written as an object, with value before betType.
  EXPECT_NE(reply.find(R"("oopFlopBets":[{"value":0.55,"betType":0}],)"), std::string::npos);
}

TEST(StartingParams, DefaultRangesHoldTheStrongestClasses) {
  const IPostFlopStartingParameters params = default_starting_params();
  const auto ones = [](const std::vector<double>& range) {
    return std::count(range.begin(), range.end(), 1.0);
  };
  EXPECT_EQ(params.oopRange.size(), 1326U);
  // Counts of weights exactly equal to 1.0 in each default range.
  EXPECT_EQ(ones(params.oopRange), 554);
  EXPECT_EQ(ones(params.ipRange), 674);
}

// A hand class from its name: a pair of rank r is 13 - r, a suited class of
// high h and low l is 91 - h(h - 1)/2 + (h - 1 - l), offsuit 78 more (ranks
// 1 for the deuce to 13 for the ace).
int hand_class_named(std::string_view name) {
  // Position in "23456789TJQKA" plus one: the deuce is 1 and the ace 13.
  const auto rank = [](char c) {
    return static_cast<int>(std::string_view("23456789TJQKA").find(c)) + 1;
  };
  const int high = rank(name[0]);
  const int low = rank(name[1]);
  if (high == low) {
    // Pairs take classes 0 to 12: AA is 0 and 22 is 12.
    return 13 - high;
  }
  // Worked: AKs has high 13 and low 12, giving 91 - 78 + 0 = 13, right after the pairs; 32s gives
  // 91 - 1 + 0 = 90. Suited classes therefore run from 13 to 90 and offsuit ones from 91 to 168.
  const int suited = 91 - high * (high - 1) / 2 + (high - 1 - low);
  // Only a non-pair reaches this line, and its third letter is 's' or 'o'.
  return name[2] == 's' ? suited : suited + 78;
}

TEST(StartingParams, PreflopHandOrderFromStrongestToWeakest) {
  // The 169 class names strongest first, separated by spaces; the loop below splits the string on
  // whitespace.
  const char* const ranking =
      "AA KK AKs QQ AKo JJ AQs TT AQo 99 AJs 88 ATs "
      "AJo 77 66 ATo A9s 55 A8s KQs 44 A9o A7s KJs A5s "
      "A8o A6s A4s 33 KTs A7o A3s KQo A2s A5o A6o A4o KJo "
      "QJs A3o 22 K9s A2o KTo QTs K8s K7s JTs K9o K6s QJo "
      "Q9s K5s K8o K4s QTo K7o K3s K2s Q8s K6o J9s K5o Q9o "
      "JTo K4o Q7s T9s Q6s K3o J8s Q5s K2o Q8o Q4s J9o Q3s "
      "T8s J7s Q7o Q2s Q6o 98s Q5o J8o T9o J6s T7s J5s Q4o "
      "J4s J7o Q3o 97s T8o J3s T6s Q2o J2s 87s J6o 98o T7o "
      "96s J5o T5s T4s 86s J4o T6o 97o T3s 76s 95s J3o T2s "
      "87o 85s 96o T5o J2o 75s 94s T4o 65s 86o 93s 84s 95o "
      "T3o 76o 92s 74s 54s T2o 85o 64s 83s 94o 75o 82s 73s "
      "93o 65o 53s 63s 84o 92o 43s 74o 72s 54o 64o 52s 62s "
      "83o 42s 82o 73o 53o 63o 32s 43o 72o 52o 62o 42o 32o";
  std::vector<int> expected;
  std::istringstream names(ranking);
  for (std::string name; names >> name;) {
    expected.push_back(hand_class_named(name));
  }
  // Stops the test when the list does not hold exactly 169 names.
  ASSERT_EQ(expected.size(), 169U);
  EXPECT_EQ(std::vector<int>(PREFLOP_HAND_ORDER.begin(), PREFLOP_HAND_ORDER.end()), expected);
  EXPECT_EQ(hand_class_named("32s"), 90);
  EXPECT_EQ(hand_class_named("AKo"), 91);
}

// Zero, a negative value, a value just past 1 and NaN are all refused with one message. 0.001 ×
// 169 truncates to no class, so it yields a range with no ones rather than an error. 1/169 picks
// only AA, whose six combinations are 0 to 5.
TEST(StartingParams, RangeFromPercent) {
  const struct {
    double x;
    std::vector<std::size_t> ones;  // empty with `error`
    bool error;
  } cases[] = {
      {0.0, {}, true},
      {-0.5, {}, true},
      {1.0000001, {}, true},
      {std::nan(""), {}, true},
      {0.001, {}, false},
      {1.0 / 169, {0, 1, 2, 3, 4, 5}, false},
      // AA, KK, AKs (combinations 4c+26 for class 13 = 78..81).
      {3.0 / 169, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 78, 79, 80, 81}, false},
  };
  for (const auto& c : cases) {
    const ReadResult<std::vector<double>> range = range_from_percent(c.x);
    // ASSERT ends the test on a wrong outcome, so error() or value() is never asked of the other
    // kind.
    ASSERT_EQ(range.ok(), !c.error) << c.x;
    if (c.error) {
      EXPECT_EQ(range.error(), "Percent must be between 0 and 1");
      continue;
    }
    std::vector<std::size_t> ones;
    for (std::size_t i = 0; i < range.value().size(); ++i) {
      if (range.value()[i] == 1.0) {
        ones.push_back(i);
      }
    }
    EXPECT_EQ(ones, c.ones) << c.x;
  }
  // At 1.0 every combination is selected, giving 1326 weights of 1.0.
  const ReadResult<std::vector<double>> everything = range_from_percent(1.0);
  EXPECT_EQ(std::count(everything.value().begin(), everything.value().end(), 1.0), 1326);
  // The last class (32o) is an offsuit run of 12 ending at the last combination.
  EXPECT_EQ(everything.value().back(), 1.0);
}

// Cases on the default spot's object form, one edit each; `error` empty
// means the edit reads.
struct ReaderCase {
  const char* name;
  std::function<void(json&)> edit;
  std::string error;
};

// Each case edits a fresh object form of the default spot and compares the reader's whole text; an
// empty text means the edit still reads.
TEST(StartingParamsReader, ReadsOrRejectsWithTheReadersText) {
  const ReaderCase cases[] = {
      {"extra member", [](json& j) { j["comment"] = "x"; }, ""},
      {"key in another case",
       [](json& j) {
         // Keys are matched by exact bytes, so StartingPot is an unknown member and is skipped,
         // which leaves startingPot absent.
         j["StartingPot"] = j["startingPot"];
         j.erase("startingPot");
       },
       "missing field `startingPot`"},
      {"absent keys in field order",
       [](json& j) {
         // Both keys are absent, but startingPot comes first in field order, so it is the one
         // reported.
         j.erase("board");
         j.erase("startingPot");
       },
       "missing field `startingPot`"},
      {"absent last key", [](json& j) { j.erase("ipRiverAllIn"); }, "missing field `ipRiverAllIn`"},
      {"wrong kinds reported in key byte order",
       [](json& j) {
         // Both values are wrong, and board sorts before startingPot by key bytes, so board's
         // expected-a-sequence error wins.
         j["startingPot"] = "x";
         j["board"] = "x";
       },
       "invalid type: string \"x\", expected a sequence"},
      {"u64 with a fraction", [](json& j) { j["startingPot"] = json::parse("25.0"); },
       "invalid type: floating point `25.0`, expected u64"},
      {"u64 with an exponent", [](json& j) { j["startingPot"] = json::parse("1e3"); },
       "invalid type: floating point `1000.0`, expected u64"},
      {"u64 negative", [](json& j) { j["startingPot"] = -1; },
       "invalid value: integer `-1`, expected u64"},
      {"u64 above its range", [](json& j) { j["rakeCap"] = json::parse("18446744073709551616"); },
       "invalid type: floating point `18446744073709551616.0`, expected u64"},
      {"u64 largest", [](json& j) { j["rakeCap"] = json::parse("18446744073709551615"); }, ""},
      {"integer rake", [](json& j) { j["rake"] = 0; }, ""},
      {"string rake", [](json& j) { j["rake"] = "0.1"; },
       "invalid type: string \"0.1\", expected f64"},
      {"boolean as integer", [](json& j) { j["oopFlopAllIn"] = 1; },
       "invalid type: integer `1`, expected a boolean"},
      {"null board", [](json& j) { j["board"] = nullptr; },
       "invalid type: null, expected a sequence"},
      {"card above u8",
       [](json& j) {
         // 256 is past the u8 range of a card code.
         j["board"] = {52, 256};
       },
       "invalid value: integer `256`, expected u8"},
      {"card with a fraction", [](json& j) { j["board"] = {1.5}; },
       "invalid type: floating point `1.5`, expected u8"},
      {"card codes 0 and 54 read",
       [](json& j) {
         // Codes 0 and 54 and a repeated card all read, because the reader checks kinds, not card
         // rules.
         j["board"] = {0, 54, 54};
       },
       ""},
      {"short range, weight above 1, empty size list",
       [](json& j) {
         // Ten weights, one of them 1.5, and an empty bet list also read; the length and weight
         // rules are left to the bounds check.
         j["oopRange"] = json::array({1.5, 1, 0, 0, 0, 0, 0, 0, 0, 0});
         j["oopFlopBets"] = json::array();
       },
       ""},
      {"range weight of another kind", [](json& j) { j["ipRange"][7] = true; },
       "invalid type: boolean `true`, expected f64"},
      {"range as an object", [](json& j) { j["ipRange"] = json::object(); },
       "invalid type: map, expected a sequence"},
      {"bet as a pair",
       [](json& j) {
         // The pair [0.5, 0] reads as a Bet with value 0.5 and bet type 0.
         j["ipTurnBets"] = {{0.5, 0}};
       },
       ""},
      {"bet betType 7", [](json& j) { j["ipTurnBets"][0]["betType"] = 7; }, ""},
      {"bet as one element", [](json& j) { j["ipTurnBets"] = json::parse("[[0.5]]"); },
       "invalid length 1, expected struct Bet with 2 elements"},
      {"bet as no element", [](json& j) { j["ipTurnBets"] = json::parse("[[]]"); },
       "invalid length 0, expected struct Bet with 2 elements"},
      {"bet element error before its length", [](json& j) { j["ipTurnBets"] = {{"x"}}; },
       "invalid type: string \"x\", expected f64"},
      {"bet as three elements",
       [](json& j) {
         // Both elements are read before the third is refused.
         j["ipTurnBets"] = {{0.5, 0, 0}};
       },
       "invalid length 3, expected fewer elements in array"},
      {"bet without betType", [](json& j) { j["ipTurnBets"][0].erase("betType"); },
       "missing field `betType`"},
      {"bet without anything", [](json& j) { j["ipTurnBets"][0] = json::object(); },
       "missing field `value`"},
      {"bet betType 256", [](json& j) { j["ipTurnBets"][0]["betType"] = 256; },
       "invalid value: integer `256`, expected u8"},
      {"bet as a number", [](json& j) { j["ipTurnBets"] = {0.5}; },
       "invalid type: floating point `0.5`, expected struct Bet"},
      {"not a spot", [](json& j) { j = "spot"; },
       "invalid type: string \"spot\", expected struct IPostFlopStartingParameters"},
  };
  for (const ReaderCase& c : cases) {
    json spot = default_params_json();
    c.edit(spot);
    const ReadResult<IPostFlopStartingParameters> read = read_starting_params(spot);
    EXPECT_EQ(read.ok() ? "" : read.error(), c.error) << c.name;
  }
}

// The 29 values in field order: the reply lists its keys in that order.
json array_form(const IPostFlopStartingParameters& params) {
  // ordered_json keeps the reply's keys in the order written, which is field order, and each value
  // is re-parsed into a plain json through its text.
  json array = json::array();
  const auto ordered = nlohmann::ordered_json::parse(respond_starting_params(params));
  for (const auto& [key, value] : ordered.items()) {
    array.push_back(json::parse(value.dump()));
  }
  return array;
}

TEST(StartingParamsReader, ArrayFormReadsInFieldOrderAndChecksItsLength) {
  const json array = array_form(default_starting_params());
  ASSERT_EQ(array.size(), 29U);
  // The array form reads back to a spot equal to the default.
  EXPECT_EQ(read_starting_params(array).value(), default_starting_params());

  const struct {
    std::function<void(json&)> edit;
    std::string error;
  } cases[] = {
      {[](json& a) { a.erase(28); },
       "invalid length 28, expected struct IPostFlopStartingParameters with 29 elements"},
      {[](json& a) { a.push_back(0); }, "invalid length 30, expected fewer elements in array"},
      {[](json& a) {
         // The array is short and its rake is a string; the element error wins because elements
         // are read before the length is judged.
         a.erase(28);
         a[2] = "x";
       },
       "invalid type: string \"x\", expected f64"},
      {[](json& a) { a = json::array(); },
       "invalid length 0, expected struct IPostFlopStartingParameters with 29 elements"},
  };
  for (const auto& c : cases) {
    // Each case edits its own copy of the array.
    json edited = array;
    c.edit(edited);
    const ReadResult<IPostFlopStartingParameters> read = read_starting_params(edited);
    EXPECT_EQ(read.ok() ? "" : read.error(), c.error);
  }
}

TEST(StartingParamsReader, ReplyReadsBackToAnEqualSpot) {
  // A spot that the bounds check would refuse still round-trips: the writer and the reader carry
  // any value the types can hold.
  IPostFlopStartingParameters unusual = default_starting_params();
  // operator== treats -0.0 as equal to 0.0, so the sign is checked separately at the end.
  unusual.rake = -0.0;
  // The largest double, and 0.1 + 0.2, whose value is not exactly 0.3, must both survive the text
  // unchanged.
  unusual.targetExploitability = 1.7976931348623157e308;
  unusual.allInThreshold = 0.1 + 0.2;
  unusual.rakeCap = 18446744073709551615U;
  // Card codes and a bet type outside every rule, and a range of 3 weights, still read back
  // unchanged.
  unusual.board = {0, 53, 255};
  unusual.oopFlopBets = {{3.0, MULTIPLIER}, {-0.5, 7}};
  unusual.ipRiverRaises.clear();
  unusual.ipRange.resize(3);
  for (const IPostFlopStartingParameters& params : {default_starting_params(), unusual}) {
    const ReadResult<IPostFlopStartingParameters> back =
        read_starting_params(json::parse(respond_starting_params(params)));
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back.value(), params);
    // Catches a writer that drops the sign of -0.0.
    EXPECT_EQ(std::signbit(back.value().rake), std::signbit(params.rake));
  }
}

TEST(StartingParams, CrashReportValueListsKeysInByteOrder) {
  // The crash-report value of a solver state that holds the default spot.
  const json state =
      solver_state_to_json(PostFlopSolverState{false, {}, default_starting_params(), nullptr});
  std::vector<std::string> keys;
  for (const auto& [key, value] : state.items()) {
    keys.push_back(key);
  }
  // The keys come in byte order, not the declaration order the reply uses.
  EXPECT_EQ(keys, (std::vector<std::string>{"actions", "game_tree_built", "starting_params"}));
  EXPECT_EQ(state["actions"], json::array());
  EXPECT_EQ(state["game_tree_built"], false);
  const std::string params = state["starting_params"].dump();
  // The spot inside also lists its keys sorted, so in a bet, betType now comes before value.
  EXPECT_TRUE(params.starts_with(R"({"allInThreshold":0.67,"board":[52,40,34,26,44],)"
                                 R"("effectiveStack":50,"ipFlopAllIn":true,)"
                                 R"("ipFlopBets":[{"betType":0,"value":0.55}],)"))
      << params.substr(0, 200);
  // The sorted form reads back to the same spot, since the object reader does not depend on key
  // order.
  EXPECT_EQ(read_starting_params(state["starting_params"]).value(), default_starting_params());
}

// read_actions_arg takes an object with an actions array of u64. Other keys are ignored, an array
// argument is refused as lacking the key, and element errors use the reader's texts.
TEST(CommandArgs, ArgumentReadersAndTheShellsArgumentError) {
  const struct {
    const char* args;
    std::string error;
  } cases[] = {
      {R"({"actions":[],"other":1})", ""},
      {R"({"actions":[0,1,52,18446744073709551615]})", ""},
      {R"({"actions":[-1]})", "invalid value: integer `-1`, expected u64"},
      {R"({"actions":[1.0]})", "invalid type: floating point `1.0`, expected u64"},
      {R"({"actions":"0"})", "invalid type: string \"0\", expected a sequence"},
      {R"({"action":[0]})", "missing required key `actions`"},
      {R"([0])", "missing required key `actions`"},
  };
  for (const auto& c : cases) {
    const ReadResult<std::vector<std::uint64_t>> path = read_actions_arg(json::parse(c.args));
    EXPECT_EQ(path.ok() ? "" : path.error(), c.error) << c.args;
  }
  EXPECT_EQ(read_actions_arg(json::parse(R"({"actions":[2,0,51]})")).value(),
            (std::vector<std::uint64_t>{2, 0, 51}));
  // read_starting_params_arg expects its spot under a payload key.
  EXPECT_EQ(read_starting_params_arg(json::object()).error(), "missing required key `payload`");

  // invalid_args wraps the reader's text with the argument's name and the command's name.
  const CommandReply reply =
      invalid_args("payload", "build_post_flop_tree", "invalid type: string \"x\", expected f64");
  EXPECT_TRUE(reply.rejected);
  // The reply's json is a JSON string, so the inner quotes are escaped.
  EXPECT_EQ(reply.json, R"("invalid args `payload` for command `build_post_flop_tree`: )"
                        R"(invalid type: string \"x\", expected f64")");
}

}  // namespace
}  // namespace keldor
