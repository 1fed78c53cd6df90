// The solver commands against the real engine library, with a recording event
// sink, a recording crash-report client, an inline blocking pool and a wall
// clock the test moves. The hand tables are generated once for the whole
// executable; the registry is the process's one registry, so each test leaves
// it with the river spot built or says what it leaves.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "node_query_command.h"
#include "process_cells.h"
#include "progress_throttle.h"
#include "solver_callbacks.h"
#include "solver_commands.h"
#include "solver_registry.h"
#include "starting_params_reader.h"
#include "starting_params_writer.h"
#include "testing/bridge_host.h"
#include "testing/recording_crash_messages.h"

namespace {

// How the engine's node query goes wrong at one depth of a path, for a test.
enum class NodeQueryFault : std::uint8_t {
  NONE,
  // The real node's record, handed back with the error callback.
  CALLS_BACK_WITH_THE_NODE,
  // The empty record, without a callback, as for a query turned away.
  TURNS_AWAY,
};
std::atomic<NodeQueryFault> node_query_fault{NodeQueryFault::NONE};
std::atomic<std::uint64_t> node_query_fault_depth{0};

}  // namespace

// The engine's node query as the bridge reaches it: the engine's own, but for
// the fault a test asks for.
NodeHands engine_get_hands_from_node(PostFlopGTOSolver* solver, const uint64_t* path,
                                     uint64_t pathLength, NodeQueryErrorCallback error) noexcept {
  using Query =
      NodeHands (*)(PostFlopGTOSolver*, const uint64_t*, uint64_t, NodeQueryErrorCallback) noexcept;
  static const auto engine =
      reinterpret_cast<Query>(dlsym(RTLD_NEXT, "engine_get_hands_from_node"));
  const NodeQueryFault fault =
      pathLength == node_query_fault_depth ? node_query_fault.load() : NodeQueryFault::NONE;
  if (fault == NodeQueryFault::TURNS_AWAY) {
    return NodeHands{};
  }
  const NodeHands record = engine(solver, path, pathLength, error);
  if (fault == NodeQueryFault::CALLS_BACK_WITH_THE_NODE && error != nullptr) {
    error();
  }
  return record;
}

namespace keldor {
namespace {

using nlohmann::json;
using Event = std::pair<std::string, std::string>;
using Events = std::vector<Event>;

class RecordingApp : public AppHandle {
 public:
  bool emit(std::string_view event, std::string payload_json) override {
    {
      const std::lock_guard lock(mutex_);
      events_.emplace_back(event, std::move(payload_json));
    }
    changed_.notify_all();
    return true;
  }
  Events take() {
    const std::lock_guard lock(mutex_);
    return std::exchange(events_, {});
  }
  // Waits (at most a minute) until a run's finish has been sent, "solver_exited"
  // then "solver_iteration_complete", and answers every event so far, taking them.
  Events take_through_finish() {
    std::unique_lock lock(mutex_);
    const bool sent = changed_.wait_for(lock, std::chrono::minutes(1), [&] {
      const auto exited = std::find(events_.begin(), events_.end(), Event{"solver_exited", "true"});
      return exited != events_.end() && exited + 1 != events_.end();
    });
    EXPECT_TRUE(sent) << "the run never finished";
    return std::exchange(events_, {});
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  Events events_;
};

class InlinePool : public BlockingPool {
 public:
  void spawn(std::function<void()> work) override { work(); }
};

RecordingApp app;
RecordingCrashMessages crash_messages;
InlinePool pool;

// The wall clock the throttle reads: moved by the tests, and by `step` on
// every reading.
std::atomic<std::int64_t> clock_ms{1'000'000'000'000};
std::atomic<std::int64_t> clock_step_ms{0};
std::atomic<int> clock_readings{0};
std::chrono::system_clock::time_point test_clock() {
  ++clock_readings;
  return std::chrono::system_clock::time_point(
      std::chrono::milliseconds(clock_ms.fetch_add(clock_step_ms.load())));
}

// Set-up as the shell does it, and the hand tables the engine needs.
class BridgeEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    set_progress_clock(test_clock);
    ASSERT_TRUE(set_up_bridge_host(app, crash_messages, pool));
  }
};

const testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new BridgeEnvironment);

CommandReply call(void (*command)(const json&, const Reply&), const json& args = json::object()) {
  CommandReply answer{true, "no reply"};
  command(args, [&](CommandReply reply) { answer = std::move(reply); });
  return answer;
}

json river_spot() {
  std::ifstream file(KELDOR_BRIDGE_TESTDATA "/river_spot.json");
  return json::parse(file);
}

bool tree_built() {
  return with_solver_state([](const PostFlopSolverState& s) { return s.game_tree_built; });
}

void build_river_spot() {
  const CommandReply size = call(build_post_flop_tree, {{"payload", river_spot()}});
  ASSERT_FALSE(size.rejected);
  ASSERT_NE(size.json, "0");
  ASSERT_TRUE(tree_built());
  app.take();
}

TEST(ProgressThrottle, OneUnfinishedReportASecondAndEveryFinishedOne) {
  LAST_PROGRESS_EMIT_MS = 0;
  const std::uint64_t t = 10'000'000;
  const struct {
    std::uint64_t now_ms;
    bool sent;
  } reports[] = {
      {t, true},
      {t + 999, false},
      {t + 1000, true},
      // The clock set back: dropped until it passes the last sent time again.
      {t - 3'600'000 + 1000, false},
      {t + 1999, false},
      {t + 2000, true},
  };
  for (const auto& report : reports) {
    EXPECT_EQ(take_progress_slot(report.now_ms), report.sent) << report.now_ms;
  }
  EXPECT_EQ(
      unix_millis(std::chrono::system_clock::time_point(std::chrono::microseconds(2'999'999))),
      2'999U);

  app.take();
  LAST_PROGRESS_EMIT_MS = 0;
  clock_ms = 10'000'000;
  solver_progress_callback(2.5, 30.0, false);
  clock_ms = 10'000'999;
  solver_progress_callback(2.0, 20.0, false);
  solver_progress_callback(1.5, std::numeric_limits<double>::infinity(), true);
  clock_ms = 10'001'000;
  solver_progress_callback(1.0, 10.0, false);
  EXPECT_EQ(app.take(),
            (Events{
                {"solver_iteration_complete", R"({"exploitability":2.5,"remainingTime":30.0})"},
                {"solver_exited", "true"},
                {"solver_iteration_complete", R"({"exploitability":1.5,"remainingTime":null})"},
                {"solver_iteration_complete", R"({"exploitability":1.0,"remainingTime":10.0})"},
            }));
}

TEST(EngineCallbacks, ErrorCallbacksSendTheirEventsAndMessages) {
  const struct {
    void (*callback)();
    Events events;
    std::vector<std::string> messages;
  } cases[] = {
      {[] { tree_build_error_callback(false); },
       {{"error_callback", "0"}},
       {"Tree Build Error - Tree Build Error"}},
      {[] { tree_build_error_callback(true); }, {{"error_callback", "5"}}, {}},
      {tree_size_estimation_error_callback,
       {{"post_flop_tree_size_estimated", "0"}, {"error_callback", "1"}},
       {"Tree Size Estimation Error"}},
      {hands_from_node_error_callback, {}, {"Get Hands From Node Error"}},
  };
  for (const auto& c : cases) {
    c.callback();
    EXPECT_EQ(app.take(), c.events);
    EXPECT_EQ(crash_messages.take(), c.messages);
  }
}

TEST(SolverCommands, TreeBuiltFlagAcrossBuildFailedBuildAndEstimate) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(call(get_hands_from_node, {{"actions", json::array()}}).json, "[]");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "get_hands_from_node error: Solver is nullptr\n");
  EXPECT_EQ(call(get_starting_params).json, respond_starting_params(default_starting_params()));

  build_river_spot();
  const std::string river_reply =
      respond_starting_params(read_starting_params(river_spot()).value());
  EXPECT_EQ(call(get_starting_params).json, river_reply);

  // An estimate of another spot changes neither the flag nor the spot.
  const CommandReply estimate =
      call(estimate_post_flop_tree_size,
           {{"payload", json::parse(respond_starting_params(default_starting_params()))}});
  EXPECT_NE(estimate.json, "0");
  EXPECT_TRUE(tree_built());
  EXPECT_EQ(call(get_starting_params).json, river_reply);
  EXPECT_EQ(app.take(), Events{});

  json invalid = river_spot();
  invalid["board"] = {43, 40};
  EXPECT_EQ(call(estimate_post_flop_tree_size, {{"payload", invalid}}).json, "0");
  EXPECT_EQ(app.take(), (Events{{"post_flop_tree_size_estimated", "0"}, {"error_callback", "1"}}));
  EXPECT_EQ(crash_messages.take(), std::vector<std::string>{"Tree Size Estimation Error"});
  EXPECT_TRUE(tree_built());

  // A refused build clears the flag, keeps the last good spot and never
  // reaches the engine (which would print its failure line).
  testing::internal::CaptureStderr();
  EXPECT_EQ(call(build_post_flop_tree, {{"payload", invalid}}).json, "0");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(app.take(), (Events{{"error_callback", "0"}}));
  EXPECT_EQ(crash_messages.take(), std::vector<std::string>{"Tree Build Error - Tree Build Error"});
  EXPECT_FALSE(tree_built());
  EXPECT_EQ(call(get_starting_params).json, river_reply);
  EXPECT_EQ(call(solve_post_flop).json, R"("command `solve_post_flop` refused: no tree is built")");
  testing::internal::CaptureStderr();
  EXPECT_EQ(call(get_hands_from_node, {{"actions", json::array()}}).json, "[]");
  testing::internal::GetCapturedStderr();

  // A payload that cannot be read never runs the body.
  json malformed = river_spot();
  malformed["startingPot"] = 60.0;
  EXPECT_EQ(call(build_post_flop_tree, {{"payload", malformed}}).json,
            R"("invalid args `payload` for command `build_post_flop_tree`: )"
            R"(invalid type: floating point `60.0`, expected u64")");
  EXPECT_TRUE(call(estimate_post_flop_tree_size, json::object()).rejected);
  // Nor does one that no set-up menu sends.
  json nonsense = river_spot();
  nonsense["board"] = {43, 40, 43};
  EXPECT_EQ(call(build_post_flop_tree, {{"payload", nonsense}}).json,
            R"("invalid args `payload` for command `build_post_flop_tree`: )"
            R"(board card 43 is repeated")");
  nonsense = river_spot();
  nonsense["rake"] = 5.0;
  EXPECT_EQ(call(estimate_post_flop_tree_size, {{"payload", nonsense}}).json,
            R"("invalid args `payload` for command `estimate_post_flop_tree_size`: )"
            R"(`rake` 5.0 is not a fraction from 0 to 1")");
  nonsense = river_spot();
  nonsense["startingPot"] = 2'500'000'000;
  nonsense["effectiveStack"] = 5'000'000'000;
  EXPECT_EQ(call(build_post_flop_tree, {{"payload", nonsense}}).json,
            R"("invalid args `payload` for command `build_post_flop_tree`: )"
            R"(`effectiveStack` 5000000000 is more than 897483647, the largest stack with a pot )"
            R"(of 2500000000: the pot and both stacks together may come to at most 4294967295 )"
            R"(chips")");
  // A pot of -0 reads as 0 chips, and is named like any refused number.
  nonsense = river_spot();
  nonsense["startingPot"] = json::parse("-0");
  EXPECT_EQ(call(build_post_flop_tree, {{"payload", nonsense}}).json,
            R"("invalid args `payload` for command `build_post_flop_tree`: )"
            R"(`startingPot` 0 is not a number of 1 or more")");
  nonsense = river_spot();
  nonsense["ipRange"][17] = 1e308;
  EXPECT_EQ(call(estimate_post_flop_tree_size, {{"payload", nonsense}}).json,
            R"("invalid args `payload` for command `estimate_post_flop_tree_size`: )"
            R"(weight 1e308 of combination 17 in `ipRange` is not a number from 0 to 1")");
  EXPECT_EQ(call(get_hands_from_node, {{"actions", {-1}}}).json,
            R"("invalid args `actions` for command `get_hands_from_node`: )"
            R"(invalid value: integer `-1`, expected u64")");
  EXPECT_EQ(app.take(), Events{});

  build_river_spot();
}

// Ranges that can never meet hold no game: the command says so, naming both
// ranges, and never reaches the engine; a single pair of hands that can meet
// is enough to build.
TEST(SolverCommands, RangesThatNeverMeetAreRefusedInWords) {
  // Combinations in canonical order: AcAh, AcAs, AcAd, AhAs, AhAd, AsAd, then
  // KcKh, KcKs, KcKd.
  constexpr std::size_t AC_AS = 1, AC_AD = 2, KC_KD = 8;
  const auto only = [](std::initializer_list<std::size_t> combinations) {
    std::vector<double> weights(1326, 0.0);
    for (const std::size_t combination : combinations) {
      weights[combination] = 1.0;
    }
    return weights;
  };
  const json two_aces = {51, 52, 46, 21, 3};  // As Ah Kd 7c 2s
  const struct {
    const char* name;
    json board;  // null: the river spot's
    std::vector<double> oop, ip;
    bool meets;
  } cases[] = {
      {"the same hand", nullptr, only({AC_AD}), only({AC_AD}), false},
      {"hands sharing a card", nullptr, only({AC_AD}), only({AC_AS}), false},
      // Each range keeps only AcAd: the board holds the other two aces.
      {"aces on a board of two aces", two_aces, only({0, 1, 2, 3, 4, 5}), only({0, 1, 2, 3, 4, 5}),
       false},
      {"one pair that can meet", nullptr, only({AC_AD}), only({KC_KD}), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    json spot = river_spot();
    if (!c.board.is_null()) {
      spot["board"] = c.board;
    }
    spot["oopRange"] = c.oop;
    spot["ipRange"] = c.ip;
    testing::internal::CaptureStdout();
    const CommandReply build = call(build_post_flop_tree, {{"payload", spot}});
    const CommandReply estimate = call(estimate_post_flop_tree_size, {{"payload", spot}});
    testing::internal::GetCapturedStdout();
    if (c.meets) {
      EXPECT_FALSE(build.rejected);
      EXPECT_NE(build.json, "0");
      EXPECT_EQ(estimate.json, build.json);
      EXPECT_TRUE(tree_built());
    } else {
      const std::string words =
          "no hand of `oopRange` can meet a hand of `ipRange`: every pair of hands of weight "
          "0.01 or more shares a card, with each other or with the board\"";
      EXPECT_EQ(build.json,
                R"("invalid args `payload` for command `build_post_flop_tree`: )" + words);
      EXPECT_EQ(estimate.json,
                R"("invalid args `payload` for command `estimate_post_flop_tree_size`: )" + words);
    }
    EXPECT_EQ(app.take(), Events{});
  }
  build_river_spot();
}

json views_along(const json& path) {
  const CommandReply reply = call(get_hands_from_node, {{"actions", path}});
  EXPECT_FALSE(reply.rejected);
  return json::parse(reply.json);
}

double exploitability_of(const Event& event) {
  return json::parse(event.second)["exploitability"].get<double>();
}

TEST(SolverCommands, SolveStopAndBrowseTheRiverSpot) {
  build_river_spot();
  EXPECT_EQ(call(get_exploitability).json, "1.7976931348623157e308");

  // Every reading of the clock moves it half a second: every other unfinished
  // report gets through.
  LAST_PROGRESS_EMIT_MS = 0;
  clock_readings = 0;
  clock_step_ms = 500;
  EXPECT_EQ(call(solve_post_flop).json, "null");
  const Events events = app.take_through_finish();
  clock_step_ms = 0;
  ASSERT_GE(events.size(), 2U);
  const int unfinished = clock_readings;
  EXPECT_EQ(events.size() - 2, static_cast<std::size_t>((unfinished + 1) / 2));
  EXPECT_EQ(events[events.size() - 2], (Event{"solver_exited", "true"}));
  EXPECT_LE(exploitability_of(events.back()), 0.3);
  EXPECT_EQ(call(get_solver_exited).json, "true");

  // Within 0.02 of the target, solving again trains until stopped.
  call(solve_post_flop);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(call(get_solver_exited).json, "false");
  testing::internal::CaptureStdout();
  call(stop_post_flop);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Stopping PostFlop solver.\n");
  app.take_through_finish();
  EXPECT_EQ(call(get_solver_exit_flag).json, "true");

  // Stopping a solver that has exited reports the finish itself.
  const std::string exploitability = call(get_exploitability).json;
  testing::internal::CaptureStdout();
  call(stop_post_flop);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(app.take(),
            (Events{{"solver_exited", "true"},
                    {"solver_iteration_complete",
                     R"({"exploitability":)" + exploitability + R"(,"remainingTime":0.0})"}}));

  // The root, then along check, check to the showdown.
  const json root = views_along(json::array());
  ASSERT_EQ(root.size(), 1U);
  const json& node = root[0]["playerAction"];
  EXPECT_EQ(node["player"], 0);
  EXPECT_EQ(node["playerString"], "OOP");
  EXPECT_EQ(node["canonicalRange"].size(), 1326U);
  EXPECT_EQ(node["isomorphicRange"].size(), 169U);
  EXPECT_EQ(node["madeHands"].size(), 34U);
  std::size_t check = node["actions"].size();
  for (std::size_t a = 0; a < node["actions"].size(); ++a) {
    if (node["actions"][a]["action"] == 1) {
      check = a;
    }
  }
  ASSERT_LT(check, node["actions"].size());
  const json after_checks = views_along({check, 0});
  ASSERT_EQ(after_checks.size(), 3U);
  EXPECT_EQ(after_checks[1]["playerAction"]["playerString"], "IP");
  EXPECT_EQ(after_checks[2], json::parse(R"({"terminal":{"kind":2}})"));

  // A step past the node's actions: the engine fails there, and the query
  // answers no node at all, with one crash message.
  testing::internal::CaptureStderr();
  EXPECT_EQ(views_along({99, 0, 0, 0}), json::array());
  EXPECT_TRUE(testing::internal::GetCapturedStderr().ends_with(
      "get_hands_from_node error: Node could not be read\n"));
  EXPECT_EQ(crash_messages.take(), std::vector<std::string>{"Get Hands From Node Error"});

  // A path longer than any tree is deep names no node; it is not walked.
  testing::internal::CaptureStderr();
  EXPECT_EQ(views_along(std::vector<std::uint64_t>(MAX_NODE_PATH_LENGTH + 1, 0)), json::array());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "get_hands_from_node error: Path is too long\n");
  EXPECT_EQ(views_along(std::vector<std::uint64_t>(MAX_NODE_PATH_LENGTH, 0)).size(),
            MAX_NODE_PATH_LENGTH + 1);
}

// A record that the engine hands back together with its error callback fails
// the query, however real the node it holds, and so does the empty record of
// a query turned away: wherever along the path it comes, the query answers no
// node rather than an empty or half-read list.
TEST(SolverCommands, ANodeTheEngineDidNotReadFailsTheQuery) {
  build_river_spot();
  const json path = {0, 0};
  const std::string alone = call(get_hands_from_node, {{"actions", path}}).json;
  ASSERT_EQ(json::parse(alone).size(), 3U);
  const std::vector<std::string> crash_message = {"Get Hands From Node Error"};
  const struct {
    NodeQueryFault fault;
    std::uint64_t depth;
    std::vector<std::string> messages;
  } cases[] = {
      {NodeQueryFault::CALLS_BACK_WITH_THE_NODE, 0, crash_message},
      {NodeQueryFault::CALLS_BACK_WITH_THE_NODE, 1, crash_message},
      // A terminal node.
      {NodeQueryFault::CALLS_BACK_WITH_THE_NODE, 2, crash_message},
      {NodeQueryFault::TURNS_AWAY, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "fault " << static_cast<int>(c.fault) << " at depth " << c.depth);
    node_query_fault_depth = c.depth;
    node_query_fault = c.fault;
    testing::internal::CaptureStderr();
    const CommandReply reply = call(get_hands_from_node, {{"actions", path}});
    const std::string errors = testing::internal::GetCapturedStderr();
    node_query_fault = NodeQueryFault::NONE;
    EXPECT_EQ(errors, "get_hands_from_node error: Node could not be read\n");
    EXPECT_FALSE(reply.rejected);
    EXPECT_EQ(reply.json, "[]");
    EXPECT_EQ(crash_messages.take(), c.messages);
    EXPECT_EQ(app.take(), Events{});
  }
  EXPECT_EQ(call(get_hands_from_node, {{"actions", path}}).json, alone);
}

bool exited_within(std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (call(get_solver_exited).json != "true") {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

std::size_t count_of(const Events& events, const Event& event) {
  return static_cast<std::size_t>(std::count(events.begin(), events.end(), event));
}

// Solving again once the target is reached trains until stopped, so a lost
// stop would leave training running.
void reach_the_target() {
  build_river_spot();
  call(solve_post_flop);
  app.take_through_finish();
}

TEST(SolverCommands, StopSentWithTheSolveEndsThatRun) {
  reach_the_target();
  for (int attempt = 0; attempt < 20; ++attempt) {
    testing::internal::CaptureStdout();
    ASSERT_EQ(call(solve_post_flop).json, "null");
    call(stop_post_flop);
    testing::internal::GetCapturedStdout();
    // Only the run itself announces its end, once, when it has ended.
    ASSERT_TRUE(exited_within(std::chrono::seconds(20))) << attempt;
    const Events events = app.take_through_finish();
    EXPECT_EQ(count_of(events, {"solver_exited", "true"}), 1U) << attempt;
    // A stop that came before the run began would be forgotten by it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (call(get_solver_exited).json != "true") {
      testing::internal::CaptureStdout();
      call(stop_post_flop);
      testing::internal::GetCapturedStdout();
      app.take_through_finish();
      FAIL() << "the stop was lost, attempt " << attempt;
    }
  }
}

TEST(SolverCommands, ASecondSolveIsRefusedWhileTrainingRuns) {
  reach_the_target();
  const CommandReply second = [] {
    call(solve_post_flop);
    return call(solve_post_flop);
  }();
  EXPECT_TRUE(second.rejected);
  EXPECT_EQ(second.json, R"("command `solve_post_flop` refused: training is already running")");
  // Stop and solve at once: the new solve waits for no one; it is refused
  // while the stopped run winds down, or starts after it.
  testing::internal::CaptureStdout();
  call(stop_post_flop);
  const CommandReply after_stop = call(solve_post_flop);
  call(stop_post_flop);
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(!after_stop.rejected || after_stop.json.find("refused") != std::string::npos);
  ASSERT_TRUE(exited_within(std::chrono::seconds(20)));
  app.take_through_finish();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  for (const Event& event : app.take()) {
    EXPECT_NE(event.first, "error_callback") << event.second;
  }

  // A build while training runs is refused and leaves the tree browsable; an
  // estimate, which reads only the spot it is given, still answers.
  call(solve_post_flop);
  const CommandReply build = call(build_post_flop_tree, {{"payload", river_spot()}});
  EXPECT_EQ(build.json,
            R"("command `build_post_flop_tree` refused: training is running; stop it first")");
  EXPECT_TRUE(tree_built());
  testing::internal::CaptureStdout();
  const CommandReply estimate = call(estimate_post_flop_tree_size, {{"payload", river_spot()}});
  EXPECT_FALSE(estimate.rejected) << estimate.json;
  EXPECT_GT(std::stoull(estimate.json), 0u);
  call(stop_post_flop);
  testing::internal::GetCapturedStdout();
  app.take_through_finish();
}

TEST(SolverCommands, FailedSolveReportsTheRunFinishedAtFullExploitability) {
  build_river_spot();
  const std::string exploitability = call(get_exploitability).json;
  testing::internal::CaptureStdout();
  solve_error_callback(false);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(
      app.take(),
      (Events{{"solver_exited", "true"},
              {"solver_iteration_complete",
               R"({"exploitability":)" + exploitability + R"(,"remainingTime":0.0})"},
              {"solver_exited", "true"},
              {"solver_iteration_complete", R"({"exploitability":100.0,"remainingTime":0.0})"},
              {"error_callback", "4"}}));
  EXPECT_EQ(crash_messages.take(),
            std::vector<std::string>{"Post Flop Solve Error - Post Flop Solve Error"});
  testing::internal::CaptureStdout();
  solve_error_callback(true);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(app.take().back(), (Event{"error_callback", "5"}));
  EXPECT_EQ(crash_messages.take(), std::vector<std::string>{});
}

TEST(SolverCommands, CrashReportFormOfTheRegistryEntry) {
  const std::vector<PostFlopSolverState> copy = with_solver_state(
      [](const PostFlopSolverState&) { return clone_solver_states(SOLVER_STATES.get()->states); });
  ASSERT_EQ(copy.size(), 1U);
  const json state = solver_state_to_json(copy.back());
  EXPECT_EQ(state["game_tree_built"], tree_built());
  EXPECT_EQ(state["actions"], json::array());
  EXPECT_EQ(read_starting_params(state["starting_params"]).value(),
            with_solver_state([](const PostFlopSolverState& s) { return s.starting_params; }));
}

}  // namespace
}  // namespace keldor
