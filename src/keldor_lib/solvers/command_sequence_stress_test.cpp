// The solver commands in a random order with random gaps, as a page or a
// hostile tester might send them, against the real engine on the river spot:
// light commands on this thread, heavy bodies on threads of their own. Seeded
// and bounded in count; run under the address and thread sanitizers too.
// Whatever the order, every command is answered once, nothing fails, no
// failure event reaches the page, no node query answers an empty node, and
// afterwards the solver builds, trains and answers queries as usual.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "hand_classes.h"
#include "process_cells.h"
#include "solver_commands.h"
#include "solver_registry.h"
#include "testing/bridge_host.h"
#include "testing/recording_crash_messages.h"

namespace keldor {
namespace {

using nlohmann::json;
using Command = void (*)(const json&, const Reply&);

class RecordingApp : public AppHandle {
 public:
  bool emit(std::string_view event, std::string payload_json) override {
    const std::lock_guard lock(mutex_);
    if (event == "error_callback") {
      errors_.push_back(payload_json);
    }
    return true;
  }
  std::vector<std::string> take_errors() {
    const std::lock_guard lock(mutex_);
    return std::exchange(errors_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> errors_;
};

// Every body on a thread of its own, as a pool with room for all would run it.
class ThreadPerTaskPool : public BlockingPool {
 public:
  void spawn(std::function<void()> work) override {
    const std::lock_guard lock(mutex_);
    threads_.emplace_back(std::move(work));
  }
  void join_all() {
    std::vector<std::thread> threads;
    {
      const std::lock_guard lock(mutex_);
      threads.swap(threads_);
    }
    for (std::thread& thread : threads) {
      thread.join();
    }
  }

 private:
  std::mutex mutex_;
  std::vector<std::thread> threads_;
};

RecordingApp app;
RecordingCrashMessages crash_messages;
ThreadPerTaskPool pool;

class StressEnvironment : public testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(set_up_bridge_host(app, crash_messages, pool)); }
};

const testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new StressEnvironment);

json river_spot() {
  std::ifstream file(KELDOR_BRIDGE_TESTDATA "/river_spot.json");
  return json::parse(file);
}

// The answers of every command sent, counted as they come, from any thread.
struct Answers {
  std::mutex mutex;
  int sent = 0;
  int answered = 0;
  int twice = 0;
  std::vector<std::string> unexpected;
};

// A node query's answer holds every combination at each player node, or no
// node at all: never an empty node that reads as a real one.
bool nodes_read_whole(const std::string& answer) {
  const json views = json::parse(answer, nullptr, false);
  if (!views.is_array()) {
    return false;
  }
  return std::all_of(views.begin(), views.end(), [](const json& view) {
    return !view.contains("playerAction") ||
           view["playerAction"]["canonicalRange"].size() == NUM_OF_COMBINATIONS;
  });
}

// Sends `command` and checks its answer: a JSON value, or a refusal that
// says so (never an argument error or anything else).
void send(Answers& answers, const char* name, Command command, const json& args) {
  {
    const std::lock_guard lock(answers.mutex);
    ++answers.sent;
  }
  auto once = std::make_shared<std::atomic<bool>>(false);
  command(args, [&answers, name, once, command](const CommandReply& reply) {
    const bool whole = command != get_hands_from_node || nodes_read_whole(reply.json);
    const std::lock_guard lock(answers.mutex);
    if (once->exchange(true)) {
      ++answers.twice;
      return;
    }
    ++answers.answered;
    if ((reply.rejected && reply.json.find("refused: ") == std::string::npos) || !whole) {
      answers.unexpected.push_back(std::string(name) + " " + reply.json.substr(0, 200));
    }
  });
}

json random_path(std::mt19937& random) {
  json path = json::array();
  const int steps = std::uniform_int_distribution(0, 4)(random);
  for (int step = 0; step < steps; ++step) {
    path.push_back(std::uniform_int_distribution(0, 3)(random));
  }
  return path;
}

bool wait_until_exited() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!engine_get_solver_exited(registered_solver())) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST(CommandSequences, AnyOrderIsAnsweredWithoutFailures) {
  const json spot = river_spot();
  const json build_args = {{"payload", spot}};
  for (const unsigned seed : {1U, 2U, 3U}) {
    std::mt19937 random(seed);
    Answers answers;
    constexpr int COMMANDS = 120;
    for (int drawn = 0; drawn < COMMANDS; ++drawn) {
      switch (std::uniform_int_distribution(0, 8)(random)) {
        case 0:
        case 1:
          send(answers, "solve", solve_post_flop, json::object());
          break;
        case 2:
          send(answers, "stop", stop_post_flop, json::object());
          break;
        case 3:
          send(answers, "build", build_post_flop_tree, build_args);
          break;
        case 4:
          send(answers, "estimate", estimate_post_flop_tree_size, build_args);
          break;
        case 5:
          send(answers, "cancel", cancel_tree_size_estimation, json::object());
          break;
        case 6:
          send(answers, "exited", get_solver_exited, json::object());
          break;
        default:
          // Side by side, as a page's channel allows.
          for (int query = std::uniform_int_distribution(1, 4)(random); query > 0; --query) {
            send(answers, "query", get_hands_from_node, {{"actions", random_path(random)}});
          }
          break;
      }
      std::this_thread::sleep_for(
          std::chrono::microseconds(std::uniform_int_distribution(0, 3000)(random)));
    }
    send(answers, "stop", stop_post_flop, json::object());
    pool.join_all();
    ASSERT_TRUE(wait_until_exited()) << "seed " << seed << ": training never ended";

    EXPECT_EQ(answers.answered, answers.sent) << "seed " << seed;
    EXPECT_EQ(answers.twice, 0) << "seed " << seed;
    EXPECT_EQ(answers.unexpected, std::vector<std::string>{}) << "seed " << seed;
    // Out of memory and failed solves or builds would show here.
    EXPECT_EQ(app.take_errors(), std::vector<std::string>{}) << "seed " << seed;
  }

  // The solver is as good as new: a build, a finished run and a root.
  Answers answers;
  send(answers, "build", build_post_flop_tree, build_args);
  pool.join_all();
  send(answers, "solve", solve_post_flop, json::object());
  ASSERT_TRUE(wait_until_exited());
  std::string root;
  get_hands_from_node({{"actions", json::array()}},
                      [&](const CommandReply& reply) { root = reply.json; });
  pool.join_all();
  EXPECT_EQ(json::parse(root).at(0).at("playerAction").at("playerString"), "OOP");
  EXPECT_EQ(answers.unexpected, std::vector<std::string>{});
  EXPECT_EQ(app.take_errors(), std::vector<std::string>{});
  crash_messages.take();
}

}  // namespace
}  // namespace keldor
