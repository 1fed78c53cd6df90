// The flat interface as a host drives it: this file includes only the public
// header and links only the shared library. Everything a host needs to know
// about combinations (the canonical order, card values) is written out the way
// a host would: here, and the order in the test-side table the bridge's tests
// share.

#include "keldor_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <limits>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "canonical_combinations.h"

namespace {

using Path = std::vector<std::uint64_t>;

constexpr std::uint64_t COMBINATIONS = 1326;
constexpr std::uint64_t CATEGORIES = 34;
constexpr std::uint64_t NO_PLAYER = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint64_t FOLD = 0, CHECK = 1, CALL = 2, BET = 3, ALL_IN = 6;
constexpr int FIRST_DRAW_CATEGORY = 22, SET_CATEGORY = 11, THREE_OF_A_KIND_CATEGORY = 10;

// ---------------------------------------------------------------------------
// Cards and the canonical combination order, as the host knows them.

constexpr std::uint8_t card(int rank, int suit) {  // rank 1 deuce .. 13 ace; suit c d s h
  return static_cast<std::uint8_t>((rank - 1) * 4 + suit);
}
int rankOf(std::uint8_t c) {
  return (c - 1) / 4 + 1;
}
int suitOf(std::uint8_t c) {
  return (c - 1) % 4 + 1;
}
int rankOfChar(char c) {
  return static_cast<int>(std::string("23456789TJQKA").find(c)) + 1;
}

using Combination = Keldor::test::HostCombination;

const std::vector<Combination>& combinations() {
  return Keldor::test::canonicalCombinations();
}

std::uint64_t combinationIndex(std::uint8_t a, std::uint8_t b) {
  const auto& table = combinations();
  for (std::uint64_t i = 0; i < table.size(); ++i) {
    if ((table[i][0] == a && table[i][1] == b) || (table[i][0] == b && table[i][1] == a)) {
      return i;
    }
  }
  throw std::logic_error("not a combination");
}

bool holds(std::uint64_t combination, std::uint8_t c) {
  return combinations()[combination][0] == c || combinations()[combination][1] == c;
}

// Exchanges clubs and spades, the two suits the turn test board leaves out.
std::uint8_t swapClubsAndSpades(std::uint8_t c) {
  const int suit = suitOf(c);
  return suit == 1 ? card(rankOf(c), 3) : suit == 3 ? card(rankOf(c), 1) : c;
}

// 1326 weights: every combination of the named classes ("AA", "AKs", "AQo").
std::vector<double> rangeOf(const std::vector<std::string>& classes, double weight = 1.0) {
  std::vector<double> weights(COMBINATIONS, 0.0);
  for (const std::string& name : classes) {
    const int high = rankOfChar(name[0]);
    const int low = rankOfChar(name[1]);
    const bool suited = name.size() == 3 && name[2] == 's';
    for (std::uint64_t i = 0; i < COMBINATIONS; ++i) {
      const auto [a, b] = combinations()[i];
      const bool sameSuit = suitOf(a) == suitOf(b);
      if (rankOf(a) == high && rankOf(b) == low && (high == low || sameSuit == suited)) {
        weights[i] = weight;
      }
    }
  }
  return weights;
}

// ---------------------------------------------------------------------------
// Spots: every player uses the same sizes on every street.

struct Spot {
  std::vector<std::uint8_t> board;
  std::vector<double> oopRange;
  std::vector<double> ipRange;
  std::vector<double> bets{0.5};
  std::vector<double> raises;
  bool allIn = false;
  std::uint64_t pot = 100;
  std::uint64_t stack = 200;
  std::uint64_t rakeCap = 0;

  EngineStartingParameters params() const {
    EngineStartingParameters p{};
    p.oopRange = oopRange.data();
    p.ipRange = ipRange.data();
    p.board = board.data();
    p.boardLength = board.size();
    p.startingPot = pot;
    p.effectiveStack = stack;
    p.rakeCap = rakeCap;
    p.targetExploitability = 1.0;
    const std::uint8_t flag = allIn ? 1 : 0;
    for (auto* group : {&p.oopFlopBets, &p.oopTurnBets, &p.oopRiverBets, &p.ipFlopBets,
                        &p.ipTurnBets, &p.ipRiverBets}) {
      *group = bets.data();
    }
    for (auto* group : {&p.oopFlopRaises, &p.oopTurnRaises, &p.oopRiverRaises, &p.ipFlopRaises,
                        &p.ipTurnRaises, &p.ipRiverRaises}) {
      *group = raises.data();
    }
    for (auto* length : {&p.oopFlopBetsLength, &p.oopTurnBetsLength, &p.oopRiverBetsLength,
                         &p.ipFlopBetsLength, &p.ipTurnBetsLength, &p.ipRiverBetsLength}) {
      *length = bets.size();
    }
    for (auto* length : {&p.oopFlopRaisesLength, &p.oopTurnRaisesLength, &p.oopRiverRaisesLength,
                         &p.ipFlopRaisesLength, &p.ipTurnRaisesLength, &p.ipRiverRaisesLength}) {
      *length = raises.size();
    }
    for (auto* allInFlag : {&p.oopFlopAllIn, &p.oopTurnAllIn, &p.oopRiverAllIn, &p.ipFlopAllIn,
                            &p.ipTurnAllIn, &p.ipRiverAllIn}) {
      *allInFlag = flag;
    }
    return p;
  }
};

// Ks 7d 2c 9h 4s: no straight or flush is possible, so KK is the nuts for an
// in-position range without KK.
Spot riverSpot() {
  Spot spot;
  spot.board = {card(12, 3), card(6, 2), card(1, 1), card(8, 4), card(3, 3)};
  spot.oopRange = rangeOf({"KK", "77", "AK", "QJs", "65s", "A5o"});
  spot.ipRange = rangeOf({"QQ", "99", "AK", "KQ", "T8s", "33"});
  spot.allIn = true;
  return spot;
}

// Kh 8d 4h 2d: clubs and spades play the same role and the ranges are whole
// hand classes, so every spade river is dealt as the club of its rank.
Spot turnSpot() {
  Spot spot;
  spot.board = {card(12, 4), card(7, 2), card(3, 4), card(1, 2)};
  spot.oopRange = rangeOf({"AA", "KK", "88", "44", "AKs", "A5s", "65s", "QJo", "T9s"});
  spot.ipRange = rangeOf({"QQ", "99", "KQs", "76s", "53s", "AQo", "JTs", "A3s"}, 0.5);
  return spot;
}

// A wide flop spot whose size estimate takes long enough to be cancelled.
Spot flopSpot() {
  Spot spot;
  spot.board = {card(12, 4), card(7, 2), card(3, 1)};
  spot.oopRange = std::vector<double>(COMBINATIONS, 1.0);
  spot.ipRange = std::vector<double>(COMBINATIONS, 1.0);
  spot.bets = {0.33, 0.75, 1.25};
  spot.raises = {0.6, 1.0};
  spot.allIn = true;
  return spot;
}

// ---------------------------------------------------------------------------
// Callbacks. They are plain function pointers, so what they see lives here.
// The error callbacks also mark standard error, so that a test that captures
// it can tell whether the engine's line came before or after the callback.

struct ProgressReport {
  double exploitability;
  double remainingTime;
  bool finished;
};

struct Events {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<ProgressReport> progress;
  std::vector<bool> solveErrors;
  int tablesFailed = -1;

  void reset() {
    std::lock_guard lock(mutex);
    progress.clear();
    solveErrors.clear();
  }
  template <typename Done>
  bool waitFor(Done done, std::chrono::seconds timeout = std::chrono::seconds(120)) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, timeout, [&] { return done(*this); });
  }
};
Events events;

std::atomic<int> buildErrors{0};
std::atomic<int> estimateErrors{0};
std::atomic<int> queryErrors{0};
// Build and estimate errors come back on the calling thread, so a thread of a
// race can tell which of its own calls said why they failed.
thread_local int callerErrorsHere = 0;

void onProgress(double exploitability, double remainingTime, bool finished) {
  std::lock_guard lock(events.mutex);
  events.progress.push_back({exploitability, remainingTime, finished});
  events.changed.notify_all();
}
void onSolveError(bool isBadAlloc) {
  std::cerr << "[solve error " << isBadAlloc << "]";
  std::lock_guard lock(events.mutex);
  events.solveErrors.push_back(isBadAlloc);
  events.changed.notify_all();
}
void onTablesDone(int32_t failed) {
  std::lock_guard lock(events.mutex);
  events.tablesFailed = failed;
  events.changed.notify_all();
}
void onBuildError(bool isBadAlloc) {
  std::cerr << "[build error " << isBadAlloc << "]";
  ++buildErrors;
  ++callerErrorsHere;
}
void onEstimateError() {
  std::cerr << "[estimate error]";
  ++estimateErrors;
  ++callerErrorsHere;
}
void onQueryError() {
  std::cerr << "[query error]";
  ++queryErrors;
}

bool finishedReported(const Events& e) {
  return !e.progress.empty() && e.progress.back().finished;
}

// ---------------------------------------------------------------------------
// The objects a host keeps for the life of the process; the tables are
// generated once for the whole executable.
//
// The regret and strategy-sum buffers of every solver live in one
// process-wide arena, so a build of one solver ends the tree of the solver
// built before it (the host keeps a single solver). The tests keep one solver
// for trained spots, rebuilt whenever anything was built since, and a scratch
// solver.

struct Host {
  Xoroshiro128Plus* prng = nullptr;
  TwoPlusTwoAdapter* evaluator = nullptr;
  std::vector<PostFlopGTOSolver*> solvers;
  PostFlopGTOSolver* spots = nullptr;
  std::string trainedSpot;  // what `spots` holds; empty once anything was built since
  PostFlopGTOSolver* scratch = nullptr;
};
// Like the host's objects, these live until the process ends.
Host& host = *new Host;

PostFlopGTOSolver* newSolver() {
  PostFlopGTOSolver* solver =
      engine_solver_new(reinterpret_cast<HandEvaluatorAbstractAdapter*>(host.evaluator),
                        reinterpret_cast<PRNGAbstractAdapter*>(host.prng));
  host.solvers.push_back(solver);
  return solver;
}

std::uint64_t build(PostFlopGTOSolver* solver, const EngineStartingParameters& params) {
  host.trainedSpot.clear();
  return engine_build_post_flop_tree(solver, &params, true, onBuildError);
}

std::uint64_t build(PostFlopGTOSolver* solver, const Spot& spot) {
  return build(solver, spot.params());
}

class HostEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    host.prng = engine_xoroshiro128_plus_new();
    host.evaluator = engine_two_plus_two_adapter_new();
    engine_generate_hand_look_up_table(host.evaluator, onTablesDone);
    ASSERT_TRUE(events.waitFor([](const Events& e) { return e.tablesFailed != -1; }));
    ASSERT_EQ(events.tablesFailed, 0);
    host.spots = newSolver();
    host.scratch = newSolver();
    // The first task graph of the process may make the scheduler print a
    // notice (it does when confined to one core); let it come before any
    // test captures standard error.
    ASSERT_GT(build(host.scratch, riverSpot()), 0u);
  }
};
const auto* const environment = ::testing::AddGlobalTestEnvironment(new HostEnvironment);

// Training reports its end before its thread is gone; the host never starts
// the next solve that quickly, and nothing in the interface joins the thread.
// Until the solver has exited, or for at most the longest training of these
// tests: a solve without a progress callback reports no end.
void awaitExited(PostFlopGTOSolver* solver) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
  while (!engine_get_solver_exited(solver) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Ends the run, rather than leave it hanging, when a scope outlasts its bound.
class Watchdog {
 public:
  explicit Watchdog(std::string what) : what_(std::move(what)), thread_([this] { watch(); }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      finished_ = true;
    }
    done_.notify_all();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  void watch() {
    std::unique_lock lock(mutex_);
    if (!done_.wait_for(lock, std::chrono::seconds(300), [this] { return finished_; })) {
      std::cerr << "\nHung: " << what_ << std::endl;
      std::abort();
    }
  }

  std::string what_;
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  std::thread thread_;
};

// Waits for a flag that another thread raises; the watchdog bounds it.
void awaitFlag(const std::atomic<bool>& flag) {
  while (!flag) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void awaitSolveEnd() {
  ASSERT_TRUE(events.waitFor(finishedReported));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

void solveToTarget(PostFlopGTOSolver* solver, double target) {
  events.reset();
  engine_solve_post_flop(solver, target, onProgress, onSolveError);
  if (!events.waitFor(finishedReported, std::chrono::seconds(300))) {
    engine_stop_post_flop(solver);
  }
  awaitSolveEnd();
}

PostFlopGTOSolver* trainedSolver(const std::string& name, const Spot& spot) {
  if (host.trainedSpot != name) {
    EXPECT_GT(build(host.spots, spot), 0u);
    solveToTarget(host.spots, 1.0);
    host.trainedSpot = name;
  }
  return host.spots;
}
PostFlopGTOSolver* turnSolver() {
  return trainedSolver("turn", turnSpot());
}
PostFlopGTOSolver* riverSolver() {
  return trainedSolver("river", riverSpot());
}

// A solver that has never built a tree.
PostFlopGTOSolver* solverWithoutTree() {
  static PostFlopGTOSolver* const solver = newSolver();
  return solver;
}

// ---------------------------------------------------------------------------
// Node queries, released on every path.

class Node {
 public:
  Node(PostFlopGTOSolver* solver, const Path& path)
      : hands_(engine_get_hands_from_node(solver, path.data(), path.size(), onQueryError)) {}
  ~Node() { engine_delete_node_hands(hands_); }
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  const NodeHands& operator*() const { return hands_; }
  const NodeHands* operator->() const { return &hands_; }
  const NodeHand& hand(std::uint64_t combination) const { return hands_.hands[combination]; }

  std::uint64_t actionIndex(std::uint64_t code) const {
    for (std::uint64_t a = 0; a < hands_.actions.actionCount; ++a) {
      if (hands_.actions.actionCodes[a] == code) {
        return a;
      }
    }
    throw std::logic_error("no such action");
  }

 private:
  NodeHands hands_;
};

bool isNeutral(const NodeHands& hands) {
  return hands.hands == nullptr && hands.handCount == 0 && hands.actions.actionCodes == nullptr &&
         hands.actions.amounts == nullptr && hands.actions.actionCount == 0 && hands.kind == 0 &&
         hands.player == 0 && hands.path == nullptr && hands.pathLength == 0;
}

Path extended(Path path, std::initializer_list<std::uint64_t> choices) {
  path.insert(path.end(), choices);
  return path;
}

using Actions = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

Actions actionsOf(const Node& node) {
  Actions actions;
  for (std::uint64_t a = 0; a < node->actions.actionCount; ++a) {
    actions.emplace_back(node->actions.actionCodes[a], node->actions.amounts[a]);
  }
  return actions;
}

// ---------------------------------------------------------------------------

// Every call that takes a handle, given a null one, and whether it answered
// its neutral value.
using NullHandleCall = std::pair<const char*, std::function<bool()>>;

std::function<bool()> answersNothing(void (*call)()) {
  return [call] {
    call();
    return true;
  };
}

std::vector<NullHandleCall> nullHandleCalls(const EngineStartingParameters& params) {
  const auto noActions = [](const NodeActions& actions) {
    const bool none =
        actions.actionCodes == nullptr && actions.amounts == nullptr && actions.actionCount == 0;
    engine_delete_node_actions(actions);
    return none;
  };
  return {
      {"build",
       [&] { return engine_build_post_flop_tree(nullptr, &params, true, onBuildError) == 0; }},
      {"estimate",
       [&] {
         return engine_estimate_post_flop_tree_size(nullptr, &params, true, onEstimateError) == 0;
       }},
      {"cancel", answersNothing([] { engine_cancel_tree_size_estimation(nullptr); })},
      {"solve",
       answersNothing([] { engine_solve_post_flop(nullptr, 1.0, onProgress, onSolveError); })},
      {"stop", [] { return engine_stop_post_flop(nullptr); }},
      {"exit flag", [] { return !engine_get_solver_exit_flag(nullptr); }},
      {"exited", [] { return !engine_get_solver_exited(nullptr); }},
      {"exploitability", [] { return engine_get_exploitability(nullptr) == 100.0; }},
      {"hands", [] { return isNeutral(*Node(nullptr, {})); }},
      {"actions",
       [=] { return noActions(engine_get_node_actions(nullptr, nullptr, 0, onQueryError)); }},
      {"solver without evaluator",
       [] {
         return engine_solver_new(nullptr, reinterpret_cast<PRNGAbstractAdapter*>(host.prng)) ==
                nullptr;
       }},
      {"tables", answersNothing([] { engine_generate_hand_look_up_table(nullptr, onTablesDone); })},
      {"delete hands", answersNothing([] { engine_delete_node_hands(NodeHands{}); })},
      {"delete actions", answersNothing([] { engine_delete_node_actions(NodeActions{}); })},
      {"free text", answersNothing([] { engine_free_string(nullptr); })},
      {"delete random source", answersNothing([] { engine_xoroshiro128_plus_delete(nullptr); })},
      {"delete evaluator", answersNothing([] { engine_two_plus_two_adapter_delete(nullptr); })},
  };
}

// Names each call as it makes it, so that one that faults is the last named;
// answers how many calls were not neutral or called back.
int callNullHandles() {
  const Spot spot = riverSpot();
  const EngineStartingParameters params = spot.params();
  int wrong = 0;
  for (const auto& [call, neutral] : nullHandleCalls(params)) {
    std::cerr << call << ": " << std::flush;
    const int errorsBefore = buildErrors + estimateErrors + queryErrors;
    events.reset();
    events.tablesFailed = -1;
    const bool answered = neutral();
    const bool calledBack = buildErrors + estimateErrors + queryErrors != errorsBefore ||
                            !events.progress.empty() || !events.solveErrors.empty() ||
                            events.tablesFailed != -1;
    std::cerr << (answered ? "neutral" : "not neutral") << (calledBack ? ", called back" : "")
              << "\n";
    wrong += answered && !calledBack ? 0 : 1;
  }
  return wrong;
}

// Run in a process of its own, since a call that faults would take the
// whole test down; forked, not started anew, as the calls need no tables.
TEST(FlatInterface, NullHandlesAnswerNeutralValuesWithoutCallbacks) {
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(std::_Exit(callNullHandles()), testing::ExitedWithCode(0), "");
}

std::size_t threadsOfTheProcess() {
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

// A host that does not wait for the tables may pass no callback; the
// generation thread then ends without calling one. Run in a process of its
// own, since a fault there would take the whole test down.
TEST(FlatInterface, TablesWithoutADoneCallbackEndQuietly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const Watchdog watchdog("tables without a callback");
        TwoPlusTwoAdapter* evaluator = engine_two_plus_two_adapter_new();
        const std::size_t before = threadsOfTheProcess();
        engine_generate_hand_look_up_table(evaluator, nullptr);
        while (threadsOfTheProcess() > before) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
}

TEST(FlatInterface, ObjectsAndRangeText) {
  EXPECT_EQ(engine_solver_new(nullptr, reinterpret_cast<PRNGAbstractAdapter*>(host.prng)), nullptr);
  EXPECT_EQ(
      engine_solver_new(reinterpret_cast<HandEvaluatorAbstractAdapter*>(host.evaluator), nullptr),
      nullptr);
  engine_xoroshiro128_plus_delete(engine_xoroshiro128_plus_new());
  engine_xoroshiro128_plus_delete(nullptr);
  engine_two_plus_two_adapter_delete(nullptr);

  const std::uint8_t classes[] = {0, 2, 13, 24, 91};
  char* text = engine_range_to_string(classes, sizeof classes);
  EXPECT_STREQ(text, "QQ, AA, AKo, A2s, AKs");
  engine_free_string(text);
  char* empty = engine_range_to_string(classes, 0);
  EXPECT_STREQ(empty, "");
  engine_free_string(empty);
  // Values that name no class are left out instead of ending the process.
  const std::uint8_t noClasses[] = {169, 0, 255};
  char* kept = engine_range_to_string(noClasses, sizeof noClasses);
  EXPECT_STREQ(kept, "AA");
  engine_free_string(kept);
  engine_free_string(nullptr);
}

TEST(FlatInterface, FreshAndBuiltSolverFlags) {
  const int buildErrorsBefore = buildErrors;
  PostFlopGTOSolver* solver = newSolver();
  EXPECT_EQ(engine_get_exploitability(solver), std::numeric_limits<double>::max());
  EXPECT_TRUE(engine_get_solver_exit_flag(solver));
  EXPECT_TRUE(engine_get_solver_exited(solver));

  EXPECT_GT(build(solver, riverSpot()), 0u);
  EXPECT_EQ(engine_get_exploitability(solver), 1.7976931348623157e308);
  EXPECT_FALSE(engine_get_solver_exit_flag(solver));
  EXPECT_TRUE(engine_get_solver_exited(solver));
  EXPECT_TRUE(engine_stop_post_flop(solver));
  EXPECT_TRUE(engine_get_solver_exit_flag(solver));
  EXPECT_EQ(buildErrors, buildErrorsBefore);
}

// A refused build changes nothing: the last tree stays queryable, and the
// next valid build replaces it.
TEST(FlatInterface, RefusedBuildCallsBackBeforeItsLineAndKeepsTheLastTree) {
  PostFlopGTOSolver* solver = host.scratch;
  Spot spot = riverSpot();
  const std::uint64_t riverBytes = build(solver, spot);
  ASSERT_GT(riverBytes, 0u);

  Spot sixCards = spot;
  sixCards.board.push_back(card(13, 4));
  testing::internal::CaptureStderr();
  EXPECT_EQ(build(solver, sixCards), 0u);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[build error 0]Tree Building Error: \n");

  queryErrors = 0;
  {
    const Node root(solver, {});
    ASSERT_NE(root->hands, nullptr);
    EXPECT_EQ(root.hand(combinationIndex(card(12, 4), card(12, 1))).weight, 1.0);  // KhKc
    EXPECT_EQ(actionsOf(root), (Actions{{CHECK, 0}, {BET, 50}, {ALL_IN, 200}}));
  }
  EXPECT_EQ(queryErrors, 0);

  Spot deeper = spot;
  deeper.stack = 400;
  EXPECT_GT(build(solver, deeper), 0u);
  const Node root(solver, {});
  EXPECT_EQ(actionsOf(root), (Actions{{CHECK, 0}, {BET, 50}, {ALL_IN, 400}}));
}

// A tree keeps its amounts in 32 bits: a spot whose final pot (pot plus both
// stacks) reaches the limit exactly is built to the chip, and one that passes
// it is refused like any spot that cannot be built, never built wrapped.
TEST(FlatInterface, ChipAmountsUpToWhatATreeHolds) {
  const int buildErrorsBefore = buildErrors, estimateErrorsBefore = estimateErrors;
  PostFlopGTOSolver* solver = host.scratch;
  Spot atLimit = riverSpot();
  atLimit.stack = 2'000'000'000;
  atLimit.pot = KELDOR_MAX_CHIPS - 2 * atLimit.stack;  // 294967295
  atLimit.rakeCap = KELDOR_MAX_CHIPS;
  ASSERT_GT(build(solver, atLimit), 0u);
  const EngineStartingParameters atLimitParams = atLimit.params();
  EXPECT_GT(engine_estimate_post_flop_tree_size(solver, &atLimitParams, true, onEstimateError), 0u);
  {
    const Node root(solver, {});
    EXPECT_EQ(actionsOf(root), (Actions{{CHECK, 0}, {BET, 147'483'648}, {ALL_IN, 2'000'000'000}}));
    const Node facingAllIn(solver, {root.actionIndex(ALL_IN)});
    EXPECT_EQ(actionsOf(facingAllIn), (Actions{{FOLD, 0}, {ALL_IN, 2'000'000'000}}));
  }
  EXPECT_EQ(buildErrors, buildErrorsBefore);

  Spot potBeyond = atLimit, stackBeyond = atLimit, capBeyond = atLimit, wrapping = atLimit;
  potBeyond.pot += 1;
  stackBeyond.stack += 1;
  capBeyond.rakeCap += 1;
  wrapping.pot = 2'500'000'000;  // the stack would wrap to 705032704
  wrapping.stack = 5'000'000'000;
  for (const Spot* beyond : {&potBeyond, &stackBeyond, &capBeyond, &wrapping}) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(build(solver, *beyond), 0u);
    const EngineStartingParameters params = beyond->params();
    EXPECT_EQ(engine_estimate_post_flop_tree_size(solver, &params, true, onEstimateError), 0u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[build error 0]Tree Building Error: \n"
              "Tree Size Estimation Error: \n[estimate error]");
  }
  EXPECT_EQ(buildErrors, buildErrorsBefore + 4);
  EXPECT_EQ(estimateErrors, estimateErrorsBefore + 4);
  // Refused before anything of the solver changed: the tree at the limit stays.
  EXPECT_EQ(actionsOf(Node(solver, {})),
            (Actions{{CHECK, 0}, {BET, 147'483'648}, {ALL_IN, 2'000'000'000}}));
}

// ---------------------------------------------------------------------------
// The rules of a valid spot: each at its boundary, then just past it.

using Edit = std::function<void(EngineStartingParameters&)>;

// Every edit owns the buffers it points the record to.
Edit withBoard(std::vector<std::uint8_t> board, std::uint64_t stack = 200) {
  return [board = std::move(board), stack](EngineStartingParameters& p) {
    p.board = board.data();
    p.boardLength = board.size();
    p.effectiveStack = stack;
  };
}

Edit withWeights(const double* EngineStartingParameters::*range, std::vector<double> weights) {
  return [range, weights = std::move(weights)](EngineStartingParameters& p) {
    p.*range = weights.data();
  };
}

Edit withWeight(const double* EngineStartingParameters::*range, std::uint64_t combination,
                double weight) {
  const Spot spot = riverSpot();
  std::vector<double> weights =
      range == &EngineStartingParameters::oopRange ? spot.oopRange : spot.ipRange;
  weights[combination] = weight;
  return withWeights(range, std::move(weights));
}

// A range of one combination.
std::vector<double> only(std::uint64_t combination, double weight) {
  std::vector<double> weights(COMBINATIONS, 0.0);
  weights[combination] = weight;
  return weights;
}

Edit withSizes(const double* EngineStartingParameters::*list,
               std::uint64_t EngineStartingParameters::*length, std::vector<double> sizes) {
  return [list, length, sizes = std::move(sizes)](EngineStartingParameters& p) {
    p.*list = sizes.data();
    p.*length = sizes.size();
  };
}

Edit both(Edit first, Edit second) {
  return [first = std::move(first), second = std::move(second)](EngineStartingParameters& p) {
    first(p);
    second(p);
  };
}

struct RuleCase {
  const char* name;
  Edit atBoundary;
  Edit pastIt;  // empty: the rule has no bound on this side
  EngineSpotRule rule;
  const char* field;
  std::uint64_t index;
};

std::vector<RuleCase> ruleCases() {
  using P = EngineStartingParameters;
  const std::vector<std::uint8_t> river = riverSpot().board;  // Ks 7d 2c 9h 4s
  const std::uint8_t ACE_OF_HEARTS = card(13, 4);
  const std::uint64_t acesOffBoard = combinationIndex(card(13, 1), card(13, 2));
  const std::uint64_t kingsWithTheBoardKing = combinationIndex(card(12, 3), card(12, 4));
  constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double INF = std::numeric_limits<double>::infinity();
  constexpr auto LARGEST_FLOAT = static_cast<double>(std::numeric_limits<float>::max());
  return {
      {"card 52, then 53", withBoard({river[0], river[1], river[2], ACE_OF_HEARTS, river[4]}),
       withBoard({river[0], river[1], river[2], 53, river[4]}), ENGINE_SPOT_NOT_A_CARD, "board", 3},
      // A card value past the width of a set of cards must stop the check at once.
      {"card 52, then 255", withBoard({ACE_OF_HEARTS, river[1], river[2], river[3], river[4]}),
       withBoard({255, river[1], river[2], river[3], river[4]}), ENGINE_SPOT_NOT_A_CARD, "board",
       0},
      {"card 1, then 0", withBoard(river), withBoard({river[0], 0, river[2], river[3], river[4]}),
       ENGINE_SPOT_NOT_A_CARD, "board", 1},
      {"five cards, then a repeat", withBoard(river),
       withBoard({river[0], river[1], river[2], river[3], river[1]}), ENGINE_SPOT_REPEATED_CARD,
       "board", 4},
      {"five cards, then six", withBoard(river),
       withBoard({river[0], river[1], river[2], river[3], river[4], ACE_OF_HEARTS}),
       ENGINE_SPOT_BOARD_LENGTH, "board", 0},
      // A stack of half the pot makes every bet all-in: a small flop tree.
      {"three cards, then two", withBoard({river[0], river[1], river[2]}, 50),
       withBoard({river[0], river[1]}, 50), ENGINE_SPOT_BOARD_LENGTH, "board", 0},
      {"pot of 1, then 0", [](P& p) { p.startingPot = 1; }, [](P& p) { p.startingPot = 0; },
       ENGINE_SPOT_NO_CHIPS, "startingPot", 0},
      {"stack of 1, then 0", [](P& p) { p.effectiveStack = 1; }, [](P& p) { p.effectiveStack = 0; },
       ENGINE_SPOT_NO_CHIPS, "effectiveStack", 0},
      {"largest stack, then a chip more",
       [](P& p) { p.effectiveStack = (KELDOR_MAX_CHIPS - p.startingPot) / 2; },
       [](P& p) { p.effectiveStack = (KELDOR_MAX_CHIPS - p.startingPot) / 2 + 1; },
       ENGINE_SPOT_TOO_MANY_CHIPS, "effectiveStack", 0},
      {"rake of 1, then more", [](P& p) { p.rake = 1.0; }, [](P& p) { p.rake = 1.0000001; },
       ENGINE_SPOT_NOT_A_FRACTION, "rake", 0},
      {"rake of -0, then below 0", [](P& p) { p.rake = -0.0; }, [](P& p) { p.rake = -1e-9; },
       ENGINE_SPOT_NOT_A_FRACTION, "rake", 0},
      {"largest rake cap, then one more", [](P& p) { p.rakeCap = KELDOR_MAX_CHIPS; },
       [](P& p) { p.rakeCap = KELDOR_MAX_CHIPS + 1; }, ENGINE_SPOT_TOO_MANY_CHIPS, "rakeCap", 0},
      {"all-in threshold of 0, then below", [](P& p) { p.allInThreshold = 0.0; },
       [](P& p) { p.allInThreshold = -0.25; }, ENGINE_SPOT_NOT_A_NUMBER, "allInThreshold", 0},
      {"merging threshold of 1e300, then infinite", [](P& p) { p.mergingThreshold = 1e300; },
       [](P& p) { p.mergingThreshold = INF; }, ENGINE_SPOT_NOT_A_NUMBER, "mergingThreshold", 0},
      {"target of 0, then NaN", [](P& p) { p.targetExploitability = 0.0; },
       [](P& p) { p.targetExploitability = NaN; }, ENGINE_SPOT_NOT_A_NUMBER, "targetExploitability",
       0},
      // The solve takes the record's target, and training holds it as a float.
      {"target of the largest float, then the next double",
       [](P& p) { p.targetExploitability = LARGEST_FLOAT; },
       [](P& p) { p.targetExploitability = std::nextafter(LARGEST_FLOAT, INF); },
       ENGINE_SPOT_NOT_A_NUMBER, "targetExploitability", 0},
      {"weight of 1, then more", withWeight(&P::oopRange, 7, 1.0),
       withWeight(&P::oopRange, 7, 1.0000001), ENGINE_SPOT_NOT_A_WEIGHT, "oopRange", 7},
      {"weight of -0, then below 0", withWeight(&P::oopRange, 1000, -0.0),
       withWeight(&P::oopRange, 1000, -0.0001), ENGINE_SPOT_NOT_A_WEIGHT, "oopRange", 1000},
      {"weight of 0, then NaN", withWeight(&P::ipRange, 1325, 0.0),
       withWeight(&P::ipRange, 1325, NaN), ENGINE_SPOT_NOT_A_WEIGHT, "ipRange", 1325},
      {"weight of 0.5, then infinite", withWeight(&P::ipRange, 400, 0.5),
       withWeight(&P::ipRange, 400, INF), ENGINE_SPOT_NOT_A_WEIGHT, "ipRange", 400},
      {"one hand of the smallest weight, then less",
       withWeights(&P::oopRange, only(acesOffBoard, 0.01)),
       withWeights(&P::oopRange, only(acesOffBoard, 0.0099)), ENGINE_SPOT_NO_HAND, "oopRange", 0},
      {"one hand the board leaves, then one it blocks",
       withWeights(&P::ipRange, only(acesOffBoard, 1.0)),
       withWeights(&P::ipRange, only(kingsWithTheBoardKing, 1.0)), ENGINE_SPOT_NO_HAND, "ipRange",
       0},
      {"size of 1000, then more",
       withSizes(&P::ipRiverRaises, &P::ipRiverRaisesLength, {0.5, 1000.0}),
       withSizes(&P::ipRiverRaises, &P::ipRiverRaisesLength, {0.5, 1000.5}), ENGINE_SPOT_NOT_A_SIZE,
       "ipRiverRaises", 1},
      {"size of 0 beside another, then below 0",
       withSizes(&P::oopRiverBets, &P::oopRiverBetsLength, {0.0, 0.75}),
       withSizes(&P::oopRiverBets, &P::oopRiverBetsLength, {-0.25, 0.75}), ENGINE_SPOT_NOT_A_SIZE,
       "oopRiverBets", 0},
      {"no flop sizes on the river, then an infinite one",
       withSizes(&P::oopFlopRaises, &P::oopFlopRaisesLength, {}),
       withSizes(&P::oopFlopRaises, &P::oopFlopRaisesLength, {INF}), ENGINE_SPOT_NOT_A_SIZE,
       "oopFlopRaises", 0},
      {"no sizes at all, then an infinite one",
       both(withSizes(&P::oopRiverBets, &P::oopRiverBetsLength, {}),
            withSizes(&P::ipRiverBets, &P::ipRiverBetsLength, {})),
       withSizes(&P::ipTurnBets, &P::ipTurnBetsLength, {0.5, INF}), ENGINE_SPOT_NOT_A_SIZE,
       "ipTurnBets", 1},
      {"any action limit",
       [](P& p) { p.maxNumberOfActions = UINT64_MAX; },
       {},
       ENGINE_SPOT_VALID,
       nullptr,
       0},
  };
}

std::string problemText(const EngineSpotProblem& problem) {
  return std::to_string(problem.rule) + " " + (problem.field ? problem.field : "-") + " " +
         std::to_string(problem.index);
}

// Each rule is the engine's own: a spot at the boundary builds and is counted;
// one just past it is refused by both through their error callbacks (or
// answered 0 alone without one), named by the check, and the tree built
// before stays.
TEST(FlatInterface, EveryRuleOfASpotAtItsBoundaryAndJustPastIt) {
  const int buildErrorsBefore = buildErrors, estimateErrorsBefore = estimateErrors;
  PostFlopGTOSolver* solver = host.scratch;
  const Spot spot = riverSpot();
  int refusals = 0;
  for (const RuleCase& c : ruleCases()) {
    EngineStartingParameters at = spot.params();
    c.atBoundary(at);
    EXPECT_EQ(problemText(engine_check_starting_parameters(&at)), "0 - 0") << c.name;
    testing::internal::CaptureStdout();
    const std::uint64_t bytes = build(solver, at);
    EXPECT_GT(bytes, 0u) << c.name;
    EXPECT_EQ(engine_estimate_post_flop_tree_size(solver, &at, true, onEstimateError), bytes)
        << c.name;
    testing::internal::GetCapturedStdout();
    if (!c.pastIt) {
      continue;
    }
    EngineStartingParameters past = spot.params();
    c.pastIt(past);
    const EngineSpotProblem expected{c.rule, c.field, c.index};
    EXPECT_EQ(problemText(engine_check_starting_parameters(&past)), problemText(expected))
        << c.name;
    testing::internal::CaptureStderr();
    EXPECT_EQ(build(solver, past), 0u) << c.name;
    EXPECT_EQ(engine_estimate_post_flop_tree_size(solver, &past, true, onEstimateError), 0u)
        << c.name;
    // A host may pass no callback: the answer alone tells of the refusal.
    EXPECT_EQ(engine_build_post_flop_tree(solver, &past, true, nullptr), 0u) << c.name;
    EXPECT_EQ(engine_estimate_post_flop_tree_size(solver, &past, true, nullptr), 0u) << c.name;
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[build error 0]Tree Building Error: \n"
              "Tree Size Estimation Error: \n[estimate error]"
              "Tree Building Error: \nTree Size Estimation Error: \n")
        << c.name;
    ++refusals;
    EXPECT_EQ(Node(solver, {})->handCount, COMBINATIONS) << c.name << ": the last tree stays";
  }
  EXPECT_EQ(buildErrors, buildErrorsBefore + refusals);
  EXPECT_EQ(estimateErrors, estimateErrorsBefore + refusals);
}

// A spot holds a game only when a hand of each range can meet one of the
// other: both of weight 0.01 or more, neither holding a board card, no card
// shared. Ranges that never meet are refused like any broken rule, and the
// last tree stays; one pair that can meet is enough to build, and training
// then measures a finite figure.
TEST(FlatInterface, RangesThatNeverMeetAreRefused) {
  const std::uint8_t Ac = card(13, 1), Ad = card(13, 2), As = card(13, 3), Ah = card(13, 4);
  const std::uint64_t AcAd = combinationIndex(Ac, Ad), AcAs = combinationIndex(Ac, As),
                      KcKd = combinationIndex(card(12, 1), card(12, 2));
  const std::vector<std::uint8_t> river = riverSpot().board;  // Ks 7d 2c 9h 4s
  const std::vector<std::uint8_t> twoAces = {As, Ah, card(12, 2), card(6, 1), card(1, 3)};
  const auto withKings = [&](double weight) {
    std::vector<double> weights = only(AcAd, 1.0);
    weights[KcKd] = weight;
    return weights;
  };
  const struct {
    const char* name;
    std::vector<std::uint8_t> board;
    std::vector<double> oop, ip;
    bool meets;
  } cases[] = {
      {"the same hand", river, only(AcAd, 1.0), only(AcAd, 1.0), false},
      {"hands sharing a card", river, only(AcAd, 1.0), only(AcAs, 0.5), false},
      // Each range keeps only AcAd: the board holds the other two aces.
      {"aces on a board of two aces", twoAces, rangeOf({"AA"}), rangeOf({"AA"}), false},
      {"the hand that meets below the cut-off", river, withKings(0.0099), only(AcAs, 1.0), false},
      {"the hand that meets at the cut-off", river, withKings(0.01), only(AcAs, 1.0), true},
      {"one pair that can meet", river, only(AcAd, 1.0), only(KcKd, 1.0), true},
  };
  PostFlopGTOSolver* solver = host.scratch;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GT(build(solver, riverSpot()), 0u);
    Spot spot = riverSpot();
    spot.board = c.board;
    spot.oopRange = c.oop;
    spot.ipRange = c.ip;
    const EngineStartingParameters params = spot.params();
    EXPECT_EQ(problemText(engine_check_starting_parameters(&params)),
              c.meets ? "0 - 0" : "11 oopRange 0");
    if (!c.meets) {
      testing::internal::CaptureStderr();
      EXPECT_EQ(build(solver, params), 0u);
      EXPECT_EQ(engine_estimate_post_flop_tree_size(solver, &params, true, onEstimateError), 0u);
      EXPECT_EQ(testing::internal::GetCapturedStderr(),
                "[build error 0]Tree Building Error: \n"
                "Tree Size Estimation Error: \n[estimate error]");
      EXPECT_EQ(actionsOf(Node(solver, {})), (Actions{{CHECK, 0}, {BET, 50}, {ALL_IN, 200}}));
      continue;
    }
    testing::internal::CaptureStdout();
    ASSERT_GT(build(solver, params), 0u);
    testing::internal::GetCapturedStdout();
    solveToTarget(solver, 0.5);
    EXPECT_TRUE(events.solveErrors.empty());
    EXPECT_TRUE(std::isfinite(engine_get_exploitability(solver)));
    EXPECT_LT(engine_get_exploitability(solver), 100.0);
  }
}

TEST(FlatInterface, EstimatesLeaveTheBuiltSpotAndCanBeCancelled) {
  const int estimateErrorsBefore = estimateErrors;
  PostFlopGTOSolver* solver = host.scratch;
  const Spot river = riverSpot();
  const EngineStartingParameters riverParams = river.params();
  const std::uint64_t built = build(solver, river);
  ASSERT_GT(built, 0u);
  EXPECT_EQ(engine_estimate_post_flop_tree_size(solver, &riverParams, true, onEstimateError),
            built);

  const Spot flop = flopSpot();
  const EngineStartingParameters flopParams = flop.params();
  const std::uint64_t estimated =
      engine_estimate_post_flop_tree_size(solver, &flopParams, true, onEstimateError);
  EXPECT_GT(estimated, built);

  // A cancel only counts once the estimate's builder has started, so keep
  // cancelling until the estimate has answered.
  std::atomic<bool> answered{false};
  std::thread canceller([&] {
    while (!answered) {
      engine_cancel_tree_size_estimation(solver);
    }
  });
  EXPECT_EQ(engine_estimate_post_flop_tree_size(solver, &flopParams, true, onEstimateError), 0u);
  answered = true;
  canceller.join();
  EXPECT_EQ(estimateErrors, estimateErrorsBefore);

  // The solver still holds the river spot.
  const Node root(solver, {});
  ASSERT_NE(root->hands, nullptr);
  const std::uint64_t aces = combinationIndex(card(13, 4), card(13, 1));  // not in the range
  EXPECT_EQ(root.hand(aces).strategy, nullptr);
  EXPECT_EQ(root.hand(combinationIndex(card(12, 4), card(12, 1))).weight, 1.0);  // KhKc

  Spot sixCards = river;
  sixCards.board.push_back(card(13, 4));
  const EngineStartingParameters badParams = sixCards.params();
  testing::internal::CaptureStderr();
  EXPECT_EQ(engine_estimate_post_flop_tree_size(solver, &badParams, true, onEstimateError), 0u);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Tree Size Estimation Error: \n[estimate error]");
}

TEST(FlatInterface, SolveReportsProgressStopsAndResumes) {
  PostFlopGTOSolver* solver = host.scratch;
  ASSERT_GT(build(solver, riverSpot()), 0u);

  // Target 0 trains until stopped.
  events.reset();
  engine_solve_post_flop(solver, 0.0, onProgress, onSolveError);
  ASSERT_TRUE(events.waitFor([](const Events& e) { return e.progress.size() >= 30; }));
  EXPECT_FALSE(engine_stop_post_flop(solver));
  awaitSolveEnd();
  EXPECT_TRUE(engine_get_solver_exited(solver));
  {
    std::lock_guard lock(events.mutex);
    EXPECT_EQ(events.progress.front().exploitability, std::numeric_limits<double>::max());
    EXPECT_EQ(events.progress.front().remainingTime, 0.0);
    EXPECT_FALSE(events.progress.front().finished);
    EXPECT_TRUE(std::none_of(events.progress.begin(), events.progress.end() - 1,
                             [](const ProgressReport& r) { return r.finished; }));
    EXPECT_LT(events.progress.back().exploitability, 100.0);
  }
  const double stopped = engine_get_exploitability(solver);
  EXPECT_TRUE(engine_stop_post_flop(solver));

  // Resuming continues from the stored regrets until the target is reached.
  const double target = stopped / 4;
  solveToTarget(solver, target);
  EXPECT_TRUE(events.solveErrors.empty());
  const double reached = engine_get_exploitability(solver);
  EXPECT_LE(reached, target + 0.01);
  if (reached <= target) {
    EXPECT_EQ(events.progress.back().remainingTime, 0.0);
  }
  EXPECT_GT(events.progress.front().exploitability, target);

  // Without a progress callback training runs to its end in silence.
  events.reset();
  engine_solve_post_flop(solver, target * 0.9, nullptr, onSolveError);
  awaitExited(solver);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(engine_get_solver_exited(solver));
  EXPECT_TRUE(events.progress.empty());
}

// Without a tree, whether none was ever built or the only build was refused,
// training fails at once: its line, then the error callback, and never a
// report of a finished run.
TEST(FlatInterface, SolveWithoutATreeFailsWithoutReportingAFinish) {
  Spot repeatedCard = riverSpot();
  repeatedCard.board[4] = repeatedCard.board[1];
  PostFlopGTOSolver* refusedOnly = newSolver();
  testing::internal::CaptureStderr();
  EXPECT_EQ(build(refusedOnly, repeatedCard), 0u);
  testing::internal::GetCapturedStderr();

  for (PostFlopGTOSolver* solver : {solverWithoutTree(), refusedOnly}) {
    events.reset();
    testing::internal::CaptureStderr();
    engine_solve_post_flop(solver, 1.0, onProgress, onSolveError);
    EXPECT_TRUE(events.waitFor([](const Events& e) { return !e.solveErrors.empty(); },
                               std::chrono::seconds(10)));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Solve Post Flop Error: \n[solve error 0]");
    EXPECT_TRUE(events.progress.empty());
    EXPECT_TRUE(engine_get_solver_exited(solver));
  }
}

// While a solver trains, a build or a second solve of it from another thread
// is refused through its error callback (answered 0 alone without one), an
// estimate answers as ever, and training goes on undisturbed on its tree; once
// a stop has ended it, the solver builds and trains again.
TEST(FlatInterface, CallsThatWouldDisturbTrainingAreRefusedWhileItRuns) {
  const int buildErrorsBefore = buildErrors, estimateErrorsBefore = estimateErrors;
  PostFlopGTOSolver* solver = host.scratch;
  ASSERT_GT(build(solver, riverSpot()), 0u);
  const Spot turn = turnSpot();
  const EngineStartingParameters turnParams = turn.params();
  events.reset();
  engine_solve_post_flop(solver, 0.0, onProgress, onSolveError);
  ASSERT_TRUE(events.waitFor([](const Events& e) { return !e.progress.empty(); }));

  std::uint64_t estimatedWhileTraining = 0;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  std::thread other([&] {
    EXPECT_EQ(engine_build_post_flop_tree(solver, &turnParams, true, onBuildError), 0u);
    EXPECT_EQ(engine_build_post_flop_tree(solver, &turnParams, true, nullptr), 0u);
    estimatedWhileTraining =
        engine_estimate_post_flop_tree_size(solver, &turnParams, true, onEstimateError);
    engine_solve_post_flop(solver, 0.0, onProgress, onSolveError);
    engine_solve_post_flop(solver, 0.0, onProgress, nullptr);
  });
  other.join();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[build error 0]Tree Building Error: \nTree Building Error: \n"
            "Solver Post Flop Error: \n[solve error 0]Solver Post Flop Error: \n");
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(buildErrors, buildErrorsBefore + 1);
  EXPECT_EQ(estimateErrors, estimateErrorsBefore);

  std::size_t reports = 0;
  {
    std::lock_guard lock(events.mutex);
    reports = events.progress.size();
  }
  EXPECT_TRUE(events.waitFor([&](const Events& e) { return e.progress.size() >= reports + 5; }));
  EXPECT_FALSE(engine_get_solver_exited(solver));
  EXPECT_EQ(actionsOf(Node(solver, {})), (Actions{{CHECK, 0}, {BET, 50}, {ALL_IN, 200}}));
  EXPECT_FALSE(engine_stop_post_flop(solver));
  awaitSolveEnd();
  {
    std::lock_guard lock(events.mutex);
    EXPECT_EQ(std::count_if(events.progress.begin(), events.progress.end(),
                            [](const ProgressReport& r) { return r.finished; }),
              1);
    EXPECT_EQ(events.solveErrors, std::vector<bool>{false});
    EXPECT_LT(events.progress.back().exploitability, 100.0);
  }

  testing::internal::CaptureStdout();
  const std::uint64_t turnBytes = build(solver, turn);
  EXPECT_GT(turnBytes, 0u);
  // An estimate reads only the spot it is given, so it answered during training
  // what it answers now.
  EXPECT_EQ(estimatedWhileTraining, turnBytes);
  EXPECT_EQ(engine_estimate_post_flop_tree_size(solver, &turnParams, true, onEstimateError),
            turnBytes);
  testing::internal::GetCapturedStdout();
  events.reset();
  engine_solve_post_flop(solver, 0.0, onProgress, onSolveError);
  ASSERT_TRUE(events.waitFor([](const Events& e) { return !e.progress.empty(); }));
  EXPECT_FALSE(engine_stop_post_flop(solver));
  awaitSolveEnd();
  EXPECT_TRUE(events.solveErrors.empty());
}

// A solve started while a build of the same solver runs on another thread:
// one of the two is refused, or the build ends first and the solve trains its
// tree; never do both work on the solver at once.
TEST(FlatInterface, ASolveStartRacingABuildNeverRunsBesideIt) {
  PostFlopGTOSolver* solver = host.scratch;
  const Spot turn = turnSpot();
  const EngineStartingParameters turnParams = turn.params();
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    ASSERT_GT(build(solver, riverSpot()), 0u);
    events.reset();
    std::uint64_t built = 0;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    std::thread builder(
        [&] { built = engine_build_post_flop_tree(solver, &turnParams, true, onBuildError); });
    // From at once to past the build's end, so every order comes about.
    std::this_thread::sleep_for(std::chrono::microseconds(round * 200));
    engine_solve_post_flop(solver, 0.0, onProgress, onSolveError);
    builder.join();
    testing::internal::GetCapturedStderr();
    bool solveRefused = false;
    {
      std::lock_guard lock(events.mutex);
      solveRefused = !events.solveErrors.empty();
    }
    EXPECT_TRUE(built > 0 || !solveRefused);
    if (!solveRefused) {
      engine_stop_post_flop(solver);
      awaitSolveEnd();
    }
    testing::internal::GetCapturedStdout();
    std::lock_guard lock(events.mutex);
    EXPECT_EQ(std::count_if(events.progress.begin(), events.progress.end(),
                            [](const ProgressReport& r) { return r.finished; }),
              solveRefused ? 0 : 1);
  }
}

// A target that no run can reach or measure against, because it is no
// number, below 0 or beyond what the trainer holds (a float), is refused on
// the calling thread: training never starts, so nothing waits for an end that
// would never come, and no finish reports a figure never measured. The
// largest float is a target like any other: training measures before it ends.
TEST(FlatInterface, TargetsTrainingCannotMeasureAgainstAreRefused) {
  constexpr double LARGEST_FLOAT = std::numeric_limits<float>::max();
  PostFlopGTOSolver* solver = host.scratch;
  ASSERT_GT(build(solver, riverSpot()), 0u);
  for (const double target :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), -0.5, 1e39,
        std::nextafter(LARGEST_FLOAT, std::numeric_limits<double>::infinity()),
        std::numeric_limits<double>::max()}) {
    SCOPED_TRACE(target);
    events.reset();
    testing::internal::CaptureStderr();
    engine_solve_post_flop(solver, target, onProgress, onSolveError);
    const std::string lines = testing::internal::GetCapturedStderr();
    const bool exited = engine_get_solver_exited(solver);
    if (!exited) {
      engine_stop_post_flop(solver);
      awaitSolveEnd();
    }
    EXPECT_TRUE(exited);
    EXPECT_EQ(lines, "Solver Post Flop Error: \n[solve error 0]");
    std::lock_guard lock(events.mutex);
    EXPECT_TRUE(events.progress.empty());
  }

  solveToTarget(solver, LARGEST_FLOAT);
  std::lock_guard lock(events.mutex);
  EXPECT_TRUE(events.solveErrors.empty());
  EXPECT_LT(events.progress.back().exploitability, 100.0);
}

// ---------------------------------------------------------------------------
// Cancels: each reaches the estimates and builds of its solver running when
// it is sent, whatever call of the solver starts next, and none that starts
// after it, as the page's cancel just before each build and solve start.

// A flop whose count runs until it passes twice the machine's memory.
Spot runawayFlop() {
  Spot spot = flopSpot();
  spot.stack = 20000;
  spot.bets = {0.25, 0.33, 0.5, 0.75, 1.0, 1.25};
  spot.raises = {0.5, 0.6, 1.0, 2.0};
  return spot;
}

// A flop small enough to build, large enough to take a while.
Spot smallFlop() {
  Spot spot;
  spot.board = {card(12, 4), card(7, 2), card(3, 1)};
  spot.oopRange = rangeOf({"AA", "KK", "QQ", "JJ", "TT", "AK", "AQ", "KQ", "QJs", "JTs"});
  spot.ipRange = spot.oopRange;
  spot.raises = {1.0};
  spot.allIn = true;
  return spot;
}

enum class NextCall { ESTIMATE, BUILD };

// The call that starts at once after a cancel; it answers its full size.
void startNextCall(PostFlopGTOSolver* solver, NextCall next, std::uint64_t riverBytes) {
  const Spot river = riverSpot();
  const EngineStartingParameters params = river.params();
  EXPECT_EQ(next == NextCall::ESTIMATE
                ? engine_estimate_post_flop_tree_size(solver, &params, true, onEstimateError)
                : engine_build_post_flop_tree(solver, &params, true, onBuildError),
            riverBytes);
}

TEST(Cancels, ACancelReachesTheCallsRunningWhenItIsSentAndNoneAfter) {
  const Watchdog watchdog("cancels");
  const int errorsBefore = buildErrors + estimateErrors;
  PostFlopGTOSolver* solver = host.scratch;
  const Spot river = riverSpot();
  const std::uint64_t riverBytes = build(solver, river);
  ASSERT_GT(riverBytes, 0u);

  // Sent before a call, a cancel never reaches it.
  for (const NextCall next : {NextCall::BUILD, NextCall::ESTIMATE}) {
    engine_cancel_tree_size_estimation(solver);
    startNextCall(solver, next, riverBytes);
  }

  // An estimate under way, then a cancel and at once another call.
  const Spot runaway = runawayFlop();
  const EngineStartingParameters runawayParams = runaway.params();
  for (const NextCall next : {NextCall::ESTIMATE, NextCall::BUILD}) {
    SCOPED_TRACE(next == NextCall::ESTIMATE ? "estimate next" : "build next");
    std::atomic<bool> calling{false};
    std::uint64_t cancelled = 1;
    std::thread estimator([&] {
      calling = true;
      cancelled =
          engine_estimate_post_flop_tree_size(solver, &runawayParams, true, onEstimateError);
    });
    awaitFlag(calling);
    // Its count takes far longer than this, and the margin covers a thread
    // that a loaded machine is slow to run: the cancel finds it running.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    engine_cancel_tree_size_estimation(solver);
    startNextCall(solver, next, riverBytes);
    estimator.join();
    EXPECT_EQ(cancelled, 0u);
  }

  // A build under way, seen by a query that finds its tree being replaced;
  // a round whose build ended first is run again.
  const Spot flop = smallFlop();
  const EngineStartingParameters flopParams = flop.params();
  bool judged = false;
  for (int round = 0; round < 50 && !judged; ++round) {
    ASSERT_EQ(build(solver, river), riverBytes);
    std::atomic<bool> built{false};
    std::uint64_t cancelled = 1;
    std::thread builder([&] {
      cancelled = engine_build_post_flop_tree(solver, &flopParams, true, onBuildError);
      built = true;
    });
    while (!built && !isNeutral(*Node(solver, {}))) {
    }
    const bool running = !built;
    if (running) {
      engine_cancel_tree_size_estimation(solver);
      startNextCall(solver, NextCall::ESTIMATE, riverBytes);
    }
    builder.join();
    if (running) {
      judged = true;
      EXPECT_EQ(cancelled, 0u);
      queryErrors = 0;
      testing::internal::CaptureStderr();
      EXPECT_TRUE(isNeutral(*Node(solver, {}))) << "a cancelled build leaves no tree";
      testing::internal::GetCapturedStderr();
      EXPECT_EQ(queryErrors, 1);
    }
  }
  EXPECT_TRUE(judged);
  EXPECT_EQ(buildErrors + estimateErrors, errorsBefore);
  host.trainedSpot.clear();
}

// ---------------------------------------------------------------------------
// One tree in the process: the arena serves the solver built last.

enum class SecondCall { BUILD, SOLVE, ESTIMATE };

struct SecondSolverCase {
  const char* name;
  SecondCall call;
  // The standard error of a refusal; empty for a call that answers.
  const char* refusal;
};

// What would take the arena is refused; what reads only its own spot answers.
const SecondSolverCase SECOND_SOLVER_CASES[] = {
    {"build", SecondCall::BUILD, "[build error 0]Tree Building Error: \n"},
    {"solve", SecondCall::SOLVE, "Solver Post Flop Error: \n[solve error 0]"},
    {"estimate", SecondCall::ESTIMATE, ""},
};

// What one call of a second solver on the river spot wrote to standard error
// and answered (a solve answers nothing), and whether the solver was exited
// after it.
struct SecondCallOutcome {
  std::string lines;
  std::uint64_t answer = 0;
  bool exited = false;
};

SecondCallOutcome callSecondSolver(PostFlopGTOSolver* solver, SecondCall call) {
  const Spot river = riverSpot();
  const EngineStartingParameters params = river.params();
  SecondCallOutcome outcome;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  switch (call) {
    case SecondCall::BUILD:
      outcome.answer = engine_build_post_flop_tree(solver, &params, true, onBuildError);
      break;
    case SecondCall::SOLVE:
      engine_solve_post_flop(solver, 0.0, onProgress, onSolveError);
      break;
    case SecondCall::ESTIMATE:
      outcome.answer = engine_estimate_post_flop_tree_size(solver, &params, true, onEstimateError);
      break;
  }
  outcome.lines = testing::internal::GetCapturedStderr();
  testing::internal::GetCapturedStdout();
  outcome.exited = engine_get_solver_exited(solver);
  return outcome;
}

void expectOutcome(const SecondCallOutcome& outcome, const SecondSolverCase& expected,
                   std::uint64_t riverBytes) {
  SCOPED_TRACE(expected.name);
  EXPECT_EQ(outcome.lines, expected.refusal);
  if (expected.call != SecondCall::SOLVE) {
    EXPECT_EQ(outcome.answer, *expected.refusal == '\0' ? riverBytes : 0u);
  }
  EXPECT_TRUE(outcome.exited);
}

// Whether a build of `solver`, which has a tree before and after it, runs:
// only then does a query answer the all-zero record. (A solver without a
// tree answers it too.)
bool buildRuns(PostFlopGTOSolver* solver) {
  return isNeutral(*Node(solver, {}));
}

void expectTrainingEndsOnce(std::size_t otherSolveErrors) {
  awaitSolveEnd();
  std::lock_guard lock(events.mutex);
  EXPECT_EQ(std::count_if(events.progress.begin(), events.progress.end(),
                          [](const ProgressReport& r) { return r.finished; }),
            1);
  EXPECT_TRUE(std::isfinite(events.progress.back().exploitability));
  EXPECT_LT(events.progress.back().exploitability, 100.0);
  EXPECT_EQ(events.solveErrors.size(), otherSolveErrors);
}

// A second solver B of the same process, while A trains and while A builds:
// B's build and solve are refused and its estimate answers, and A goes on
// undisturbed. Once B has built, A has no tree: its query fails and its solve
// fails without a finish, while B queries and trains its own.
TEST(OneTreeInTheProcess, ASecondSolverWaitsForTheFirst) {
  static PostFlopGTOSolver* const a = newSolver();
  static PostFlopGTOSolver* const b = newSolver();
  const std::uint64_t riverBytes = build(b, riverSpot());
  const Spot turn = turnSpot();
  const std::uint64_t turnBytes = build(a, turn);
  ASSERT_GT(riverBytes, 0u);
  ASSERT_GT(turnBytes, 0u);

  // While A trains.
  events.reset();
  engine_solve_post_flop(a, 0.0, onProgress, onSolveError);
  ASSERT_TRUE(events.waitFor([](const Events& e) { return !e.progress.empty(); }));
  for (const SecondSolverCase& expected : SECOND_SOLVER_CASES) {
    expectOutcome(callSecondSolver(b, expected.call), expected, riverBytes);
  }
  EXPECT_FALSE(engine_get_solver_exited(a));
  EXPECT_FALSE(engine_stop_post_flop(a));
  expectTrainingEndsOnce(1);

  // While A builds: each call judged once a query of A has found the build
  // running before it and still running after it; a round in which the
  // build ended first is run again.
  const EngineStartingParameters turnParams = turn.params();
  for (const SecondSolverCase& expected : SECOND_SOLVER_CASES) {
    bool judged = false;
    for (int round = 0; round < 50 && !judged; ++round) {
      if (buildRuns(a)) {  // B's build of the round before ended A's tree
        ASSERT_EQ(engine_build_post_flop_tree(a, &turnParams, true, onBuildError), turnBytes);
      }
      std::atomic<bool> built{false};
      std::thread builder([&] {
        EXPECT_EQ(engine_build_post_flop_tree(a, &turnParams, true, onBuildError), turnBytes);
        built = true;
      });
      while (!built && !buildRuns(a)) {
      }
      SecondCallOutcome outcome;
      bool duringTheBuild = false;
      if (!built) {
        outcome = callSecondSolver(b, expected.call);
        duringTheBuild = buildRuns(a);
      }
      builder.join();
      // A solve begun after the build fails on its own thread, without a tree.
      awaitExited(b);
      // A build of B after A's would have ended A's tree, which then answers
      // as during a build: that round tells nothing.
      if (duringTheBuild && !buildRuns(a)) {
        expectOutcome(outcome, expected, riverBytes);
        judged = true;
      }
    }
    EXPECT_TRUE(judged) << expected.name;
  }
  EXPECT_EQ(actionsOf(Node(a, {})), (Actions{{CHECK, 0}, {BET, 50}}));

  // A's tree, trained, ends with B's build.
  solveToTarget(a, 1.0);
  ASSERT_EQ(build(b, riverSpot()), riverBytes);
  queryErrors = 0;
  testing::internal::CaptureStderr();
  EXPECT_TRUE(isNeutral(*Node(a, {})));
  events.reset();
  engine_solve_post_flop(a, 1.0, onProgress, onSolveError);
  EXPECT_TRUE(events.waitFor([](const Events& e) { return !e.solveErrors.empty(); },
                             std::chrono::seconds(10)));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Get Node Actions Error: \n[query error]Solve Post Flop Error: \n[solve error 0]");
  EXPECT_EQ(queryErrors, 1);
  EXPECT_TRUE(events.progress.empty());
  EXPECT_EQ(actionsOf(Node(b, {})), (Actions{{CHECK, 0}, {BET, 50}, {ALL_IN, 200}}));
  solveToTarget(b, 1.0);
  expectTrainingEndsOnce(0);
}

// One thread queries the root of a solver while another builds two spots on
// it in turn and then one on a second solver, which ends the first one's
// tree. Each answer is the root of one of the two trees, or says through the
// error callback that there is none to read; the sanitizer builds check that
// no query reads a tree being replaced or ended.
TEST(OneTreeInTheProcess, QueriesWhileTreesAreReplaced) {
  static PostFlopGTOSolver* const other = newSolver();
  PostFlopGTOSolver* solver = host.scratch;
  const Spot river = riverSpot();
  const Spot turn = turnSpot();
  const EngineStartingParameters riverParams = river.params();
  const EngineStartingParameters turnParams = turn.params();
  const Actions riverRoot{{CHECK, 0}, {BET, 50}, {ALL_IN, 200}};
  const Actions turnRoot{{CHECK, 0}, {BET, 50}};
  ASSERT_GT(build(solver, river), 0u);
  host.trainedSpot.clear();
  queryErrors = 0;

  std::atomic<bool> building{true};
  int answers = 0, withoutRoot = 0, strangeAnswers = 0;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  std::thread querier([&] {
    while (building) {
      const Node root(solver, {});
      ++answers;
      if (root->handCount == 0) {
        ++withoutRoot;
        strangeAnswers += isNeutral(*root) ? 0 : 1;
      } else if (actionsOf(root) != riverRoot && actionsOf(root) != turnRoot) {
        ++strangeAnswers;
      }
    }
  });
  int failedBuilds = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int cycle = 0;
       cycle < 40 && std::chrono::steady_clock::now() - start < std::chrono::seconds(3); ++cycle) {
    failedBuilds += engine_build_post_flop_tree(solver, &turnParams, true, onBuildError) == 0;
    failedBuilds += engine_build_post_flop_tree(solver, &riverParams, true, onBuildError) == 0;
    failedBuilds += engine_build_post_flop_tree(other, &riverParams, true, onBuildError) == 0;
    failedBuilds += engine_build_post_flop_tree(solver, &riverParams, true, onBuildError) == 0;
  }
  building = false;
  querier.join();
  testing::internal::GetCapturedStderr();
  testing::internal::GetCapturedStdout();

  EXPECT_EQ(failedBuilds, 0);
  EXPECT_EQ(strangeAnswers, 0);
  EXPECT_EQ(queryErrors, withoutRoot);
  EXPECT_GT(answers, 0);
}

// Builds, estimates, solves and stops of two solvers from eight threads. A
// build or an estimate answers its spot's size, or 0 with its error callback
// on its own thread (no call here cancels); training stops when asked; and
// afterwards the solver built last trains as ever.
TEST(OneTreeInTheProcess, EveryZeroIsExplainedInARaceOfCalls) {
  static PostFlopGTOSolver* const other = newSolver();
  PostFlopGTOSolver* const solvers[] = {host.scratch, other};
  const Spot spots[] = {riverSpot(), turnSpot()};
  const EngineStartingParameters params[] = {spots[0].params(), spots[1].params()};
  std::uint64_t sizes[2] = {};
  for (int spot = 0; spot < 2; ++spot) {
    sizes[spot] = build(host.scratch, spots[spot]);
    ASSERT_GT(sizes[spot], 0u);
  }

  std::atomic<int> silentZeros{0}, wrongSizes{0}, calls{0};
  const auto race = [&](unsigned seed) {
    std::minstd_rand random(seed);
    for (int i = 0; i < 100; ++i) {
      PostFlopGTOSolver* solver = solvers[random() % 2];
      const std::size_t spot = random() % 2;
      const int errorsBefore = callerErrorsHere;
      std::uint64_t answer = sizes[spot];
      switch (random() % 4) {
        case 0:
          answer = engine_build_post_flop_tree(solver, &params[spot], true, onBuildError);
          break;
        case 1:
          answer =
              engine_estimate_post_flop_tree_size(solver, &params[spot], true, onEstimateError);
          break;
        case 2:
          engine_solve_post_flop(solver, 0.0, nullptr, onSolveError);
          break;
        default:
          engine_stop_post_flop(solver);
          break;
      }
      ++calls;
      silentZeros += answer == 0 && callerErrorsHere == errorsBefore ? 1 : 0;
      wrongSizes += answer != 0 && answer != sizes[spot] ? 1 : 0;
    }
  };
  host.trainedSpot.clear();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  std::vector<std::thread> threads;
  for (unsigned seed = 1; seed <= 8; ++seed) {
    threads.emplace_back(race, seed);
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  for (PostFlopGTOSolver* solver : solvers) {
    engine_stop_post_flop(solver);
    awaitExited(solver);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  testing::internal::GetCapturedStderr();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(calls, 8 * 100);
  EXPECT_EQ(silentZeros, 0);
  EXPECT_EQ(wrongSizes, 0);

  ASSERT_EQ(build(other, spots[0]), sizes[0]);
  solveToTarget(other, 1.0);
  expectTrainingEndsOnce(0);
}

// A size estimate reads only the spot it is given: builds of its solver on
// another thread never stop it, so it answers its spot's size every time.
TEST(OneTreeInTheProcess, BuildsNeverStopAnEstimate) {
  PostFlopGTOSolver* solver = host.scratch;
  const Spot river = riverSpot();
  const Spot turn = turnSpot();
  const EngineStartingParameters riverParams = river.params();
  const EngineStartingParameters turnParams = turn.params();
  const std::uint64_t turnBytes = build(solver, turn);
  ASSERT_GT(turnBytes, 0u);

  std::atomic<bool> building{true};
  int estimates = 0, wrongEstimates = 0;
  testing::internal::CaptureStdout();
  std::thread estimator([&] {
    while (building) {
      ++estimates;
      wrongEstimates += engine_estimate_post_flop_tree_size(solver, &turnParams, true,
                                                            onEstimateError) != turnBytes;
    }
  });
  const auto start = std::chrono::steady_clock::now();
  for (int cycle = 0;
       cycle < 200 && std::chrono::steady_clock::now() - start < std::chrono::seconds(3); ++cycle) {
    engine_build_post_flop_tree(solver, &turnParams, true, onBuildError);
    engine_build_post_flop_tree(solver, &riverParams, true, onBuildError);
  }
  building = false;
  estimator.join();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(wrongEstimates, 0) << "of " << estimates;
}

// ---------------------------------------------------------------------------
// Node queries on trained spots.

// The river node of the turn spot after check, check and `river`.
Path riverPath(std::uint8_t river) {
  const Node root(turnSolver(), {});
  const Path checked{root.actionIndex(CHECK)};
  const Node ip(turnSolver(), checked);
  return extended(checked, {ip.actionIndex(CHECK), river});
}

TEST(NodeQueries, RootHoldsTheOutOfPositionRange) {
  const Spot spot = riverSpot();
  const Node root(riverSolver(), {});
  ASSERT_EQ(root->kind, 0);
  EXPECT_EQ(root->player, 0u);
  ASSERT_EQ(root->handCount, COMBINATIONS);
  EXPECT_EQ(root->path, nullptr);
  EXPECT_EQ(root->pathLength, 0u);
  ASSERT_EQ(root->actions.actionCount, 3u);  // check, bet half the pot, all-in
  EXPECT_EQ(root->actions.actionCodes[0], CHECK);
  EXPECT_EQ(root->actions.amounts[0], 0u);
  EXPECT_EQ(root->actions.actionCodes[1], BET);
  EXPECT_EQ(root->actions.amounts[1], 50u);
  EXPECT_EQ(root->actions.actionCodes[2], ALL_IN);
  EXPECT_EQ(root->actions.amounts[2], 200u);

  for (std::uint64_t i = 0; i < COMBINATIONS; ++i) {
    const NodeHand& hand = root.hand(i);
    const bool blocked = std::any_of(spot.board.begin(), spot.board.end(),
                                     [i](std::uint8_t c) { return holds(i, c); });
    if (spot.oopRange[i] == 0.0 || blocked) {
      EXPECT_EQ(hand.strategy, nullptr);
      EXPECT_EQ(hand.values, nullptr);
      EXPECT_EQ(hand.categories, nullptr);
      EXPECT_EQ(hand.strategyLength + hand.valuesLength + hand.categoriesLength, 0u);
      EXPECT_EQ(hand.weight, 0.0);
      continue;
    }
    ASSERT_EQ(hand.strategyLength, 3u);
    ASSERT_EQ(hand.valuesLength, 3u);
    ASSERT_EQ(hand.categoriesLength, CATEGORIES);
    EXPECT_EQ(hand.weight, spot.oopRange[i]);
    EXPECT_NEAR(hand.strategy[0] + hand.strategy[1] + hand.strategy[2], 1.0, 1e-5);
    const double ev = hand.values[0], equity = hand.values[1], eqr = hand.values[2];
    EXPECT_GE(equity, 0.0);
    EXPECT_LE(equity, 1.0);
    // No bets yet: the EV is set against the starting pot.
    EXPECT_FLOAT_EQ(
        static_cast<float>(eqr),
        equity == 0.0 ? 0.0f : static_cast<float>(ev) / (100.0f * static_cast<float>(equity)));
    for (std::uint64_t k = FIRST_DRAW_CATEGORY; k < CATEGORIES; ++k) {
      EXPECT_EQ(hand.categories[k], 0) << "no draws on the river";
    }
    if (rankOf(combinations()[i][0]) == 12 && rankOf(combinations()[i][1]) == 12) {
      EXPECT_NEAR(equity, 1.0, 1e-6) << "top set is the nuts here";
      EXPECT_EQ(hand.categories[THREE_OF_A_KIND_CATEGORY], 1);
      EXPECT_EQ(hand.categories[SET_CATEGORY], 1);
    }
  }
}

// On the turn the flop's draws are gone; the turn's own remain.
TEST(NodeQueries, TurnCategoriesCarryOnlyTurnDraws) {
  constexpr int TURN_FLUSH_DRAW = 29;
  const Node root(turnSolver(), {});
  ASSERT_EQ(root->handCount, COMBINATIONS);
  for (std::uint64_t i = 0; i < COMBINATIONS; ++i) {
    if (root.hand(i).categories == nullptr) {
      continue;
    }
    for (const int flopDraw : {22, 24, 26, 28, 30, 32}) {
      EXPECT_EQ(root.hand(i).categories[flopDraw], 0) << "combination " << i;
    }
  }
  // Ah 5h and the two hearts of Kh 8d 4h 2d make four.
  EXPECT_EQ(root.hand(combinationIndex(card(13, 4), card(4, 4))).categories[TURN_FLUSH_DRAW], 1);
}

// A fold before the river still deals the board out; only then does the
// hand end.
TEST(NodeQueries, PathsEndingAtChanceAndTerminalNodes) {
  struct Case {
    PostFlopGTOSolver* (*solver)();
    std::uint64_t answer;  // to the opening bet
    std::int32_t kind;
  };
  for (const Case& c : {Case{turnSolver, CALL, 1}, Case{turnSolver, FOLD, 1},
                        Case{riverSolver, FOLD, 2}, Case{riverSolver, CALL, 2}}) {
    const Node root(c.solver(), {});
    const Path bet{root.actionIndex(BET)};
    const Node facingBet(c.solver(), bet);
    ASSERT_EQ(facingBet->player, 1u);
    const Path path = extended(bet, {facingBet.actionIndex(c.answer)});
    const Node node(c.solver(), path);
    EXPECT_EQ(node->kind, c.kind);
    EXPECT_EQ(node->player, NO_PLAYER);
    EXPECT_EQ(node->hands, nullptr);
    EXPECT_EQ(node->handCount, 0u);
    EXPECT_EQ(node->actions.actionCodes, nullptr);
    EXPECT_EQ(node->actions.actionCount, 0u);
    ASSERT_EQ(node->pathLength, path.size());
    EXPECT_TRUE(std::equal(path.begin(), path.end(), node->path));
  }
}

// The weight of a hand is its range weight times its player's frequencies of
// the actions on the path: it must follow the frequencies the query shows,
// also below a river dealt as its isomorphic representative.
TEST(NodeQueries, WeightsFollowTheShownStrategyThroughDeals) {
  const std::uint8_t fiveOfClubs = card(4, 1), fiveOfSpades = card(4, 3), fiveOfHearts = card(4, 4);
  for (const std::uint8_t river : {fiveOfClubs, fiveOfSpades, fiveOfHearts}) {
    SCOPED_TRACE(static_cast<int>(river));
    const Path dealt = riverPath(river);
    const Node first(turnSolver(), dealt);
    ASSERT_EQ(first->kind, 0);
    ASSERT_EQ(first->player, 0u);
    const std::uint64_t check = first.actionIndex(CHECK);
    const Path checked = extended(dealt, {check});
    const Node ip(turnSolver(), checked);
    const Node facingBet(turnSolver(), extended(checked, {ip.actionIndex(BET)}));
    ASSERT_EQ(facingBet->player, 0u);

    int live = 0;
    for (std::uint64_t i = 0; i < COMBINATIONS; ++i) {
      const NodeHand& before = first.hand(i);
      const NodeHand& after = facingBet.hand(i);
      if (before.strategy == nullptr) {
        EXPECT_EQ(after.strategy, nullptr);
        continue;
      }
      EXPECT_EQ(after.weight, before.weight * before.strategy[check]) << "combination " << i;
      if (holds(i, river)) {
        EXPECT_EQ(before.weight, 0.0);
        EXPECT_EQ(before.values[1], 0.0);
        EXPECT_EQ(before.values[2], 0.0);
        EXPECT_EQ(std::count(before.categories, before.categories + CATEGORIES, 0), 34);
      } else if (before.weight > 0.0 && before.strategy[check] > 0.0) {
        ++live;
      }
    }
    EXPECT_GT(live, 20);
  }
}

// The chance of holding a hand at a node goes with its own weight and with
// what the opponent still holds of the hands it does not block: here the
// in-position range that checked the turn behind, less the river card.
TEST(NodeQueries, ReachProductIsTheWeightTimesTheOpponentsLiveReach) {
  const std::uint8_t fiveOfClubs = card(4, 1), fiveOfSpades = card(4, 3);
  const Node turnRoot(turnSolver(), {});
  const Path checked{turnRoot.actionIndex(CHECK)};
  const Node ipTurn(turnSolver(), checked);
  const std::uint64_t ipCheck = ipTurn.actionIndex(CHECK);
  for (const std::uint8_t river : {fiveOfClubs, fiveOfSpades}) {
    SCOPED_TRACE(static_cast<int>(river));
    std::vector<double> ipReach(COMBINATIONS, 0.0);
    for (std::uint64_t j = 0; j < COMBINATIONS; ++j) {
      const NodeHand& hand = ipTurn.hand(j);
      if (hand.strategy != nullptr && !holds(j, river)) {
        ipReach[j] = hand.weight * hand.strategy[ipCheck];
      }
    }
    const Node node(turnSolver(), riverPath(river));
    ASSERT_EQ(node->player, 0u);
    int weighted = 0;
    for (std::uint64_t i = 0; i < COMBINATIONS; ++i) {
      const NodeHand& hand = node.hand(i);
      if (hand.strategy == nullptr) {
        EXPECT_EQ(hand.reachProduct, 0.0);
        continue;
      }
      const auto [a, b] = combinations()[i];
      double live = 0.0;
      for (std::uint64_t j = 0; j < COMBINATIONS; ++j) {
        live += holds(j, a) || holds(j, b) ? 0.0 : ipReach[j];
      }
      EXPECT_NEAR(hand.reachProduct, hand.weight * live, 1e-6 * (1.0 + hand.weight * live))
          << "combination " << i;
      weighted += hand.reachProduct > 0.0 ? 1 : 0;
    }
    EXPECT_GT(weighted, 20);
  }
}

TEST(NodeQueries, IsomorphicRiverMirrorsItsRepresentative) {
  const std::uint8_t fiveOfClubs = card(4, 1), fiveOfSpades = card(4, 3);
  const Node representative(turnSolver(), riverPath(fiveOfClubs));
  const Node copy(turnSolver(), riverPath(fiveOfSpades));
  ASSERT_NE(copy->hands, nullptr);
  ASSERT_EQ(copy->actions.actionCount, representative->actions.actionCount);

  for (std::uint64_t i = 0; i < COMBINATIONS; ++i) {
    const auto [a, b] = combinations()[i];
    const NodeHand& dealt = copy.hand(i);
    const NodeHand& mirror =
        representative.hand(combinationIndex(swapClubsAndSpades(a), swapClubsAndSpades(b)));
    ASSERT_EQ(dealt.strategy == nullptr, mirror.strategy == nullptr);
    if (dealt.strategy == nullptr) {
      continue;
    }
    for (std::uint64_t action = 0; action < dealt.strategyLength; ++action) {
      EXPECT_EQ(dealt.strategy[action], mirror.strategy[action]) << "combination " << i;
    }
    // River values are walked on the renamed reach: the same sums in another
    // order, on values of the size of the pot.
    EXPECT_NEAR(dealt.values[0], mirror.values[0], 1e-3);
    EXPECT_NEAR(dealt.values[1], mirror.values[1], 1e-4);
    EXPECT_NEAR(dealt.weight, mirror.weight, 1e-4);
    EXPECT_TRUE(std::equal(dealt.categories, dealt.categories + CATEGORIES, mirror.categories));
  }
}

// Equities at the root of untrained river spots, where reach is the range
// weight: a board that plays for everyone ties every hand, and a single
// opponent hand decides the rest.
TEST(NodeQueries, ShowdownEquities) {
  struct Case {
    std::vector<std::uint8_t> board;
    std::vector<std::string> oop;
    std::vector<std::string> ip;
    double equity;  // of every out-of-position hand
  };
  const std::vector<Case> cases{
      {{card(13, 4), card(12, 4), card(11, 4), card(10, 4), card(9, 4)},
       {"22", "A5o"},
       {"77"},
       0.5},
      {{card(12, 3), card(6, 2), card(2, 1), card(8, 4), card(3, 3)}, {"22"}, {"AA"}, 0.0},
      {{card(12, 3), card(6, 2), card(2, 1), card(8, 4), card(3, 3)}, {"AA"}, {"22"}, 1.0},
  };
  PostFlopGTOSolver* solver = host.scratch;
  for (const Case& c : cases) {
    Spot spot;
    spot.board = c.board;
    spot.oopRange = rangeOf(c.oop);
    spot.ipRange = rangeOf(c.ip);
    ASSERT_GT(build(solver, spot), 0u);
    const Node root(solver, {});
    ASSERT_EQ(root->handCount, COMBINATIONS);
    for (std::uint64_t i = 0; i < COMBINATIONS; ++i) {
      if (root.hand(i).values != nullptr) {
        EXPECT_NEAR(root.hand(i).values[1], c.equity, 1e-6) << "combination " << i;
      }
    }
  }
}

// A hand that neither wins nor ties against any live opponent hand has
// equity exactly 0, and so EQR 0, however uneven the opponent's weights:
// otherwise rounding leaves a tiny equity that blows its EQR up.
TEST(NodeQueries, HandsThatNeverWinHaveNoEquity) {
  Spot spot;
  spot.board = {card(12, 3), card(6, 2), card(2, 1), card(8, 4), card(3, 3)};
  spot.oopRange = rangeOf({"22"});
  spot.ipRange =
      rangeOf({"AA", "KK", "QQ", "JJ", "TT", "99", "88", "77", "66", "55", "33",  "AK",
               "KQ", "KJ", "KT", "K8", "K6", "K5", "A9", "Q9", "J7", "T4", "97s", "87s"});
  for (std::uint64_t i = 0; i < COMBINATIONS; ++i) {
    spot.ipRange[i] *= 1.0 / (3.0 + static_cast<double>(i % 97));
  }
  PostFlopGTOSolver* solver = host.scratch;
  ASSERT_GT(build(solver, spot), 0u);
  const Node root(solver, {});
  ASSERT_EQ(root->handCount, COMBINATIONS);
  int held = 0;
  for (std::uint64_t i = 0; i < COMBINATIONS; ++i) {
    const NodeHand& hand = root.hand(i);
    if (hand.values != nullptr) {
      ++held;
      EXPECT_EQ(hand.values[1], 0.0) << "combination " << i;
      EXPECT_EQ(hand.values[2], 0.0) << "combination " << i;
    }
  }
  EXPECT_EQ(held, 6);
}

// The equity realisation sets the EV against the pot at the start of the
// street plus the matched part of the street's bets.
TEST(NodeQueries, EquityRealisationFollowsThePot) {
  const auto expectRealisation = [](const Node& node, float pot) {
    int checked = 0;
    for (std::uint64_t i = 0; i < COMBINATIONS; ++i) {
      const NodeHand& hand = node.hand(i);
      if (hand.values == nullptr || hand.values[1] == 0.0) {
        continue;
      }
      const auto ev = static_cast<float>(hand.values[0]);
      const auto equity = static_cast<float>(hand.values[1]);
      EXPECT_EQ(static_cast<float>(hand.values[2]), ev / (pot * equity)) << "combination " << i;
      ++checked;
    }
    EXPECT_GT(checked, 0);
  };

  // River: bet 50, all-in raise to 200; the bettor faces the raise with 50 matched.
  const Node root(riverSolver(), {});
  const Path bet{root.actionIndex(BET)};
  const Node facingBet(riverSolver(), bet);
  const Node facingRaise(riverSolver(), extended(bet, {facingBet.actionIndex(ALL_IN)}));
  ASSERT_EQ(facingRaise->player, 0u);
  expectRealisation(facingRaise, 100.0f + 2 * 50.0f);

  // Turn: bet 50, call; the river starts with a pot of 200.
  const Node turnRoot(turnSolver(), {});
  const Path turnBet{turnRoot.actionIndex(BET)};
  const Node turnFacingBet(turnSolver(), turnBet);
  const Node river(turnSolver(), extended(turnBet, {turnFacingBet.actionIndex(CALL), card(4, 4)}));
  ASSERT_EQ(river->kind, 0);
  expectRealisation(river, 200.0f);
}

// Whatever made a query fail, its answer is the all-zero record, the path's
// copy included, and the query after it answers as ever.
TEST(NodeQueries, FailedQueriesAnswerTheAllZeroRecord) {
  const Node root(turnSolver(), {});
  const Path beyondActions{root->actions.actionCount};
  const std::uint8_t boardCard = card(3, 4);  // 4h, dealt on the turn board
  const struct {
    PostFlopGTOSolver* solver;
    Path path;
    const char* line;
  } cases[] = {
      {turnSolver(), beyondActions, "Get Node Hands Error: \n"},
      {turnSolver(), riverPath(boardCard), "Get Node Hands Error: \n"},
      {turnSolver(), Path{0, 0, 0}, "Get Node Hands Error: \n"},
      {solverWithoutTree(), Path{0, 1}, "Get Node Actions Error: \n"},
  };
  for (const auto& c : cases) {
    queryErrors = 0;
    testing::internal::CaptureStderr();
    {
      const Node node(c.solver, c.path);
      EXPECT_TRUE(isNeutral(*node));
    }
    const NodeActions actions =
        engine_get_node_actions(c.solver, c.path.data(), c.path.size(), onQueryError);
    EXPECT_EQ(actions.actionCodes, nullptr);
    EXPECT_EQ(actions.amounts, nullptr);
    EXPECT_EQ(actions.actionCount, 0u);
    engine_delete_node_actions(actions);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string(c.line) + "[query error]Get Node Actions Error: \n[query error]");
    EXPECT_EQ(queryErrors, 2);
    const Node again(turnSolver(), {});
    EXPECT_EQ(again->handCount, COMBINATIONS);
  }
}

// Queries of one tree from eight threads at once, the hands and the actions
// alike: every one answers the node, none is turned away.
TEST(NodeQueries, QueriesSideBySideAllAnswer) {
  PostFlopGTOSolver* solver = turnSolver();
  const Node root(solver, {});
  const Actions rootActions = actionsOf(root);
  queryErrors = 0;
  std::atomic<int> incomplete{0}, wrongActions{0};
  const auto query = [&] {
    for (int i = 0; i < 40; ++i) {
      const Node node(solver, {});
      incomplete += node->handCount == COMBINATIONS ? 0 : 1;
      const NodeActions actions = engine_get_node_actions(solver, nullptr, 0, onQueryError);
      wrongActions += actions.actionCount == rootActions.size() ? 0 : 1;
      engine_delete_node_actions(actions);
    }
  };
  std::vector<std::thread> threads(8);
  for (std::thread& thread : threads) {
    thread = std::thread(query);
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(incomplete, 0);
  EXPECT_EQ(wrongActions, 0);
  EXPECT_EQ(queryErrors, 0);
}

// Root queries of one solver from many threads without a pause, each query
// asked the moment the one before it answered, until the stream is ended or,
// at the latest, STREAM_LIMIT after every thread has been answered once.
class QueryStream {
 public:
  static constexpr auto STREAM_LIMIT = std::chrono::seconds(30);

  QueryStream(PostFlopGTOSolver* solver, int threads) {
    for (int t = 0; t < threads; ++t) {
      threads_.emplace_back([this, solver] { query(solver); });
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return joined_ == threads; });
    limit_ = std::thread([this] {
      std::unique_lock limitLock(mutex_);
      changed_.wait_for(limitLock, STREAM_LIMIT, [this] { return !streaming_; });
      streaming_ = false;
    });
  }
  ~QueryStream() { end(); }
  QueryStream(const QueryStream&) = delete;
  QueryStream& operator=(const QueryStream&) = delete;

  // Ends the stream and answers whether it was still running: whether what
  // came before came while the queries kept streaming.
  bool end() {
    bool wasStreaming = false;
    {
      std::lock_guard lock(mutex_);
      wasStreaming = std::exchange(streaming_, false);
    }
    changed_.notify_all();
    for (std::thread& thread : threads_) {
      if (thread.joinable()) {
        thread.join();
      }
    }
    if (limit_.joinable()) {
      limit_.join();
    }
    return wasStreaming;
  }

  // Answers that were neither the node's hands nor the refusal of a query.
  int strangeAnswers() const { return strange_; }

 private:
  bool streaming() {
    std::lock_guard lock(mutex_);
    return streaming_;
  }

  void query(PostFlopGTOSolver* solver) {
    bool first = true;
    while (streaming()) {
      {
        const Node root(solver, {});
        strange_ += root->handCount == COMBINATIONS || isNeutral(*root) ? 0 : 1;
      }
      if (std::exchange(first, false)) {
        std::lock_guard lock(mutex_);
        ++joined_;
        changed_.notify_all();
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  int joined_ = 0;
  bool streaming_ = true;
  std::atomic<int> strange_{0};
  std::vector<std::thread> threads_;
  std::thread limit_;
};

enum class TreeWriter { BUILD, FIRST_SOLVE, STOP };

// Does what needs the tree whole while `stream` queries it, and answers
// whether the stream was still running when it was done: a build of the
// river spot answering its size; the first solve on a tree reporting its
// first progress; the stop of that solve, sent at once, ending it.
bool doneWhileStreaming(PostFlopGTOSolver* solver, TreeWriter writer, QueryStream& stream) {
  if (writer == TreeWriter::BUILD) {
    EXPECT_GT(build(solver, riverSpot()), 0u);
    return stream.end();
  }
  events.reset();
  engine_solve_post_flop(solver, 0.0, onProgress, onSolveError);
  if (writer == TreeWriter::STOP) {
    engine_stop_post_flop(solver);
    EXPECT_TRUE(events.waitFor(finishedReported, std::chrono::seconds(300)));
    const bool streaming = stream.end();
    awaitSolveEnd();
    return streaming;
  }
  EXPECT_TRUE(events.waitFor([](const Events& e) { return !e.progress.empty(); },
                             std::chrono::seconds(300)));
  const bool streaming = stream.end();
  engine_stop_post_flop(solver);
  awaitSolveEnd();
  return streaming;
}

// However many queries read a tree or wait to, a build that replaces it, the
// first solve on it (which readies the tree's nodes for training) and a stop
// of that solve get through while the queries keep coming: each waits only
// for the queries already reading. Queries that come meanwhile wait for it,
// or are refused during a build. The tree is a flop's, whose root queries
// weigh every turn and river, so the readers always overlap; under the
// thread sanitizer, where every query takes many times as long, a river's.
TEST(NodeQueries, AStreamOfQueriesHoldsOffNoBuildSolveOrStop) {
#if defined(__SANITIZE_THREAD__)
  const Spot streamed = riverSpot();
#else
  const Spot streamed = smallFlop();
#endif
  PostFlopGTOSolver* solver = host.scratch;
  for (const TreeWriter writer : {TreeWriter::BUILD, TreeWriter::FIRST_SOLVE, TreeWriter::STOP}) {
    for (const int threads : {8, 16, 32}) {
      SCOPED_TRACE(testing::Message()
                   << "writer " << static_cast<int>(writer) << ", " << threads << " query threads");
      const Watchdog watchdog("a query stream against a writer");
      ASSERT_GT(build(solver, streamed), 0u);
      testing::internal::CaptureStdout();
      testing::internal::CaptureStderr();
      QueryStream stream(solver, threads);
      const bool streaming = doneWhileStreaming(solver, writer, stream);
      testing::internal::GetCapturedStderr();
      testing::internal::GetCapturedStdout();
      EXPECT_TRUE(streaming) << "done only once the stream had stopped";
      EXPECT_EQ(stream.strangeAnswers(), 0);
      std::lock_guard lock(events.mutex);
      EXPECT_TRUE(events.solveErrors.empty());
    }
  }
}

// Queries read nodes while the trainer updates them; the sanitizer builds
// check that every shared access is ordered.
TEST(NodeQueries, QueriesDuringTraining) {
  const Path river = riverPath(card(4, 3));
  events.reset();
  engine_solve_post_flop(turnSolver(), 0.0, onProgress, onSolveError);
  ASSERT_TRUE(events.waitFor([](const Events& e) { return !e.progress.empty(); }));
  const auto query = [&](const Path& path) {
    for (int i = 0; i < 10; ++i) {
      const Node node(turnSolver(), path);
      EXPECT_TRUE(isNeutral(*node) || node->handCount == COMBINATIONS);
    }
  };
  std::thread other(query, river);
  query(Path{});
  other.join();
  EXPECT_FALSE(engine_stop_post_flop(turnSolver()));
  awaitSolveEnd();
  EXPECT_TRUE(events.solveErrors.empty());
}

// ---------------------------------------------------------------------------
// Calls from inside callbacks. The engine holds none of its locks while a
// callback runs, so a host may call the engine from any callback: the call
// answers, or is refused through its own callback, and never waits for the
// call it came from.

enum class Callback {
  BUILD_ERROR,
  ESTIMATE_ERROR,
  HANDS_QUERY_ERROR,
  ACTIONS_QUERY_ERROR,
  PROGRESS,
  FINISH,
  SOLVE_ERROR,
  SOLVE_REFUSED,
  TABLES_DONE
};
enum class Reentry { BUILD, SOLVE, QUERY, ESTIMATE, STOP };

struct ReentryCase {
  Callback callback;
  Reentry call;
};

// What the call made from inside a callback answered. Every callback that
// triggers it makes it once; all of it is on the callback's thread.
struct ReentryOutcome {
  PostFlopGTOSolver* solver = nullptr;  // the solver every call of a case uses
  Reentry call = Reentry::STOP;
  bool finishTriggers = false;  // the final progress report triggers, else the first
  std::atomic<bool> made{false};
  std::atomic<bool> answered{false};
  // The callback that made the call has returned; the last it touches here.
  std::atomic<bool> returned{false};
  // The outer training's final report has returned, the last it touches here.
  std::atomic<bool> outerFinished{false};
  bool explained = false;  // the answer, or the call's own callback, says what happened
  std::atomic<int> ownErrors{0};
  std::atomic<bool> innerSolveEnded{false};
};
ReentryOutcome* reentry = nullptr;

void onInnerError() {
  ++reentry->ownErrors;
}
void onInnerBadAllocError(bool /*isBadAlloc*/) {
  ++reentry->ownErrors;
  reentry->innerSolveEnded = true;
}
void onInnerProgress(double /*exploitability*/, double /*remainingTime*/, bool finished) {
  if (finished) {
    reentry->innerSolveEnded = true;
  }
}

void makeTheCall() {
  ReentryOutcome& r = *reentry;
  if (r.made.exchange(true)) {
    return;
  }
  const Spot river = riverSpot();
  const EngineStartingParameters params = river.params();
  const int errorsBefore = r.ownErrors;
  const auto refused = [&] { return r.ownErrors == errorsBefore + 1; };
  switch (r.call) {
    case Reentry::BUILD: {
      const std::uint64_t bytes =
          engine_build_post_flop_tree(r.solver, &params, true, onInnerBadAllocError);
      r.explained = bytes > 0 ? r.ownErrors == errorsBefore : refused();
      break;
    }
    case Reentry::ESTIMATE: {
      const std::uint64_t bytes =
          engine_estimate_post_flop_tree_size(r.solver, &params, true, onInnerError);
      r.explained = bytes > 0 ? r.ownErrors == errorsBefore : refused();
      break;
    }
    case Reentry::QUERY: {
      const NodeHands hands = engine_get_hands_from_node(r.solver, nullptr, 0, onInnerError);
      r.explained = hands.handCount == COMBINATIONS ? r.ownErrors == errorsBefore
                                                    : isNeutral(hands) && refused();
      engine_delete_node_hands(hands);
      break;
    }
    case Reentry::SOLVE:
      // Judged once training has ended: a finish, or the solve's own error.
      engine_solve_post_flop(r.solver, 1.0, onInnerProgress, onInnerBadAllocError);
      r.explained = true;
      break;
    case Reentry::STOP:
      engine_stop_post_flop(r.solver);
      r.explained = true;
      break;
  }
  r.answered = true;
}

void callOnNoArgument() {
  makeTheCall();
  reentry->returned = true;
}
void callOnBadAllocFlag(bool /*isBadAlloc*/) {
  callOnNoArgument();
}
void callOnProgress(double /*exploitability*/, double /*remainingTime*/, bool finished) {
  if (finished == reentry->finishTriggers) {
    makeTheCall();
  }
  if (finished) {
    reentry->outerFinished = true;
  }
}
void callOnTablesDone(int32_t /*failed*/) {
  callOnNoArgument();
}

const char* callbackName(Callback callback) {
  constexpr const char* NAMES[] = {"BuildError",        "EstimateError", "HandsQueryError",
                                   "ActionsQueryError", "Progress",      "Finish",
                                   "SolveError",        "SolveRefused",  "TablesDone"};
  return NAMES[static_cast<int>(callback)];
}
const char* callName(Reentry call) {
  constexpr const char* NAMES[] = {"Build", "Solve", "Query", "Estimate", "Stop"};
  return NAMES[static_cast<int>(call)];
}

bool needsNoTree(Callback callback) {
  return callback == Callback::HANDS_QUERY_ERROR || callback == Callback::ACTIONS_QUERY_ERROR ||
         callback == Callback::SOLVE_ERROR;
}

// Runs what calls `callback` on `solver`, and returns once the callback has
// returned.
void triggerCallback(Callback callback, PostFlopGTOSolver* solver) {
  Spot sixCards = riverSpot();
  sixCards.board.push_back(card(13, 4));
  const EngineStartingParameters refusedParams = sixCards.params();
  const Path path{0};
  switch (callback) {
    case Callback::BUILD_ERROR:
      EXPECT_EQ(engine_build_post_flop_tree(solver, &refusedParams, true, callOnBadAllocFlag), 0u);
      break;
    case Callback::ESTIMATE_ERROR:
      EXPECT_EQ(engine_estimate_post_flop_tree_size(solver, &refusedParams, true, callOnNoArgument),
                0u);
      break;
    case Callback::HANDS_QUERY_ERROR: {
      const NodeHands hands = engine_get_hands_from_node(solver, path.data(), 1, callOnNoArgument);
      EXPECT_TRUE(isNeutral(hands));
      engine_delete_node_hands(hands);
      break;
    }
    case Callback::ACTIONS_QUERY_ERROR: {
      const NodeActions actions = engine_get_node_actions(solver, path.data(), 1, callOnNoArgument);
      EXPECT_EQ(actions.actionCount, 0u);
      engine_delete_node_actions(actions);
      break;
    }
    case Callback::PROGRESS:
      engine_solve_post_flop(solver, 0.0, callOnProgress, onSolveError);
      awaitFlag(reentry->answered);
      engine_stop_post_flop(solver);
      awaitFlag(reentry->outerFinished);
      return;
    case Callback::FINISH:
      engine_solve_post_flop(solver, 1.0, callOnProgress, onSolveError);
      awaitFlag(reentry->outerFinished);
      return;
    case Callback::SOLVE_ERROR:
      engine_solve_post_flop(solver, 1.0, onProgress, callOnBadAllocFlag);
      break;
    case Callback::SOLVE_REFUSED:
      engine_solve_post_flop(solver, std::numeric_limits<double>::quiet_NaN(), onProgress,
                             callOnBadAllocFlag);
      break;
    case Callback::TABLES_DONE: {
      // Tables of an evaluator of their own: the solvers' must not change.
      TwoPlusTwoAdapter* evaluator = engine_two_plus_two_adapter_new();
      engine_generate_hand_look_up_table(evaluator, callOnTablesDone);
      awaitFlag(reentry->returned);
      engine_two_plus_two_adapter_delete(evaluator);
      break;
    }
  }
  awaitFlag(reentry->returned);
}

class CallsFromCallbacks : public testing::TestWithParam<ReentryCase> {};

// Each callback kind against each call. Without a tree where the callback
// needs none (a query's or the training thread's error): another solver's
// build has ended the solver's tree.
TEST_P(CallsFromCallbacks, AnswerOrAreRefusedThroughTheirOwnCallback) {
  static PostFlopGTOSolver* const solver = newSolver();
  static PostFlopGTOSolver* const other = newSolver();
  const ReentryCase c = GetParam();
  const Watchdog watchdog(std::string(callbackName(c.callback)) + " calling " + callName(c.call));
  ReentryOutcome outcome;
  outcome.solver = solver;
  outcome.call = c.call;
  outcome.finishTriggers = c.callback == Callback::FINISH;
  reentry = &outcome;
  events.reset();
  ASSERT_GT(build(solver, riverSpot()), 0u);
  if (needsNoTree(c.callback)) {
    ASSERT_GT(build(other, riverSpot()), 0u);
  }

  triggerCallback(c.callback, solver);
  for (PostFlopGTOSolver* s : {solver, other}) {
    engine_stop_post_flop(s);
    awaitExited(s);
  }
  if (c.call == Reentry::SOLVE) {
    awaitFlag(outcome.innerSolveEnded);
    awaitExited(solver);
  }
  EXPECT_TRUE(outcome.explained);

  // The library works on.
  EXPECT_GT(build(solver, riverSpot()), 0u);
  queryErrors = 0;
  EXPECT_EQ(Node(solver, {})->handCount, COMBINATIONS);
  EXPECT_EQ(queryErrors, 0);
  reentry = nullptr;
}

std::vector<ReentryCase> reentryCases() {
  std::vector<ReentryCase> cases;
  for (const Callback callback :
       {Callback::BUILD_ERROR, Callback::ESTIMATE_ERROR, Callback::HANDS_QUERY_ERROR,
        Callback::ACTIONS_QUERY_ERROR, Callback::PROGRESS, Callback::FINISH, Callback::SOLVE_ERROR,
        Callback::SOLVE_REFUSED, Callback::TABLES_DONE}) {
    for (const Reentry call :
         {Reentry::BUILD, Reentry::SOLVE, Reentry::QUERY, Reentry::ESTIMATE, Reentry::STOP}) {
      cases.push_back({callback, call});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, CallsFromCallbacks, testing::ValuesIn(reentryCases()),
                         [](const testing::TestParamInfo<ReentryCase>& info) {
                           return std::string(callbackName(info.param.callback)) + "Calling" +
                                  callName(info.param.call);
                         });

}  // namespace
