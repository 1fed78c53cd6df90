// The host's memory over rebuilds, driven through the bridge's commands as the
// window sends them (estimate, build, solve, the node queries of the page's
// refresh while it trains, stop): rounds of the same spot, each ending with
// the process's resident memory and what the process allocator holds, so a
// leak (memory in use that grows round by round) can be told apart from
// memory the allocators keep; then a small spot solved before and after a big
// one, whose freed tree should not stay with the process.
//
//   rebuild_memory_bench [--rounds=10] [--training-seconds=3] [--spot=S3-flop]
//                        [--small=S1-river] [--big=S4-flop-two-sizes]
//
// Spots are spot files or names of the spots in bench/spots; --big= with
// nothing after it skips the second part. Run from the build directory on a
// machine with memory to spare:
//
//   bench/rebuild_memory_bench
//
// The solver's own lines come first; the bench's start with "bench: ".
// Sizes are MB of 10^6 bytes: "resident" is the process's VmRSS (the tree's
// regret arena included), "heap in use" what the process allocator has handed
// out and not had back, "heap kept" what it holds free besides.

#include <malloc.h>

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <future>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench_host.h"
#include "process_memory.h"
#include "solver_commands.h"
#include "solver_registry.h"
#include "spot_paths.h"

namespace {

using keldor::CommandReply;
using nlohmann::json;
using Command = void (*)(const json&, const keldor::Reply&);

// The host's pool: the heavy commands' bodies run on threads of their own, so
// their allocations land where the window's do.
class ThreadPool : public keldor::BlockingPool {
 public:
  void spawn(std::function<void()> work) override { asio::post(pool_, std::move(work)); }

 private:
  asio::thread_pool pool_{std::max(2U, std::thread::hardware_concurrency())};
};

struct Options {
  int rounds = 10;
  double trainingSeconds = 3.0;
  std::string spot = "S3-flop";
  std::string small = "S1-river";
  std::string big = "S4-flop-two-sizes";
};

double megabytes(std::uint64_t bytes) {
  return static_cast<double>(bytes) / 1e6;
}

// Answers once the command has replied, wherever it replied from.
CommandReply call(Command command, const json& args = json::object()) {
  std::promise<CommandReply> answered;
  command(args, [&](CommandReply reply) { answered.set_value(std::move(reply)); });
  return answered.get_future().get();
}

void set_up_host() {
  static ThreadPool pool;
  if (!KeldorBench::setUpHost(pool)) {
    throw std::runtime_error("hand tables could not be generated");
  }
}

json payloadOf(const std::string& spot) {
  std::ifstream file(KeldorBench::spotPath(spot));
  if (!file) {
    throw std::runtime_error("cannot read spot " + spot);
  }
  return {{"payload", json::parse(file)}};
}

// The lowest card off the board and the next: the turn and river the page's
// first clicks on the lower streets usually reach.
std::vector<std::uint64_t> deepPath(const json& payload) {
  const auto board = payload.at("payload").at("board").get<std::vector<std::uint64_t>>();
  std::vector<std::uint64_t> cards;
  for (std::uint64_t card = 1; cards.size() < 2; ++card) {
    if (std::find(board.begin(), board.end(), card) == board.end()) {
      cards.push_back(card);
    }
  }
  // Check is the first action wherever no bet is faced.
  switch (board.size()) {
    case 3:
      return {0, 0, cards[0], 0, 0, cards[1]};
    case 4:
      return {0, 0, cards[0], 0};
    default:
      return {0};
  }
}

void queryNodes(const std::vector<std::uint64_t>& deep) {
  call(keldor::get_hands_from_node, {{"actions", json::array()}});
  call(keldor::get_hands_from_node, {{"actions", deep}});
}

// One New -> Solve of the window: the menu's estimate, the build, training
// with the page's refresh of the shown nodes, the stop, a last look.
void solveRound(const json& payload, double trainingSeconds) {
  const std::vector<std::uint64_t> deep = deepPath(payload);
  call(keldor::estimate_post_flop_tree_size, payload);
  const CommandReply built = call(keldor::build_post_flop_tree, payload);
  if (built.rejected || built.json == "0") {
    throw std::runtime_error("the spot could not be built: " + built.json);
  }
  call(keldor::solve_post_flop);
  const auto end = std::chrono::steady_clock::now() +
                   std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                       std::chrono::duration<double>(trainingSeconds));
  while (std::chrono::steady_clock::now() < end) {
    queryNodes(deep);
    call(keldor::get_solver_exited);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  call(keldor::stop_post_flop);
  while (call(keldor::get_solver_exited).json != "true") {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  queryNodes(deep);
}

void printMemory(const std::string& label) {
  const struct mallinfo2 heap = mallinfo2();
  const std::uint64_t inUse = heap.uordblks + heap.hblkhd;
  const std::uint64_t kept = heap.fordblks;
  std::printf("bench: %-28s resident %7.1f MB, heap in use %7.1f MB, heap kept %7.1f MB\n",
              label.c_str(), megabytes(KeldorBench::residentBytes()), megabytes(inUse),
              megabytes(kept));
  std::fflush(stdout);
}

Options readOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const auto value = [&](std::string_view key) { return argument.substr(key.size()); };
    if (argument.starts_with("--rounds=")) {
      options.rounds = std::stoi(value("--rounds="));
    } else if (argument.starts_with("--training-seconds=")) {
      options.trainingSeconds = std::stod(value("--training-seconds="));
    } else if (argument.starts_with("--spot=")) {
      options.spot = value("--spot=");
    } else if (argument.starts_with("--small=")) {
      options.small = value("--small=");
    } else if (argument.starts_with("--big=")) {
      options.big = value("--big=");
    } else {
      throw std::invalid_argument("unknown argument " + argument);
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Options options = readOptions(argc, argv);
    set_up_host();
    printMemory("after the hand tables");
    const json spot = payloadOf(options.spot);
    for (int round = 1; round <= options.rounds; ++round) {
      solveRound(spot, options.trainingSeconds);
      printMemory(options.spot + " round " + std::to_string(round));
    }
    if (!options.big.empty()) {
      const json small = payloadOf(options.small);
      solveRound(small, options.trainingSeconds);
      printMemory(options.small + " first");
      solveRound(payloadOf(options.big), options.trainingSeconds);
      printMemory(options.big);
      solveRound(small, options.trainingSeconds);
      printMemory(options.small + " again");
    }
  } catch (const std::exception& error) {
    std::cerr << "rebuild_memory_bench: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
