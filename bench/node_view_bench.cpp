// "get_hands_from_node" end to end, as the page asks for it: the engine's
// query of every node along the path, the parse into node views and the JSON
// text of the reply, at the root and at a river node (check, check, turn,
// check, check, river) of each spot, after a short training. Beside the whole
// reply: the engine's queries alone and the JSON writing alone, and the reply's
// size in bytes.
//
//   node_view_bench [--training-seconds=5] [SPOT...] [--benchmark_...]
//
// Each SPOT is a spot file or the name of one in bench/spots; without any,
// every spot there.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "bench_host.h"
#include "node_query_command.h"
#include "node_views_writer.h"
#include "process_cells.h"
#include "solver_commands.h"
#include "solver_registry.h"
#include "spot_paths.h"
#include "starting_params_reader.h"
#include "tree_commands.h"

namespace {

using keldor::CommandReply;
using nlohmann::json;
using Path = std::vector<std::uint64_t>;

constexpr std::uint64_t CHECK = 1;

class InlinePool : public keldor::BlockingPool {
 public:
  void spawn(std::function<void()> work) override { work(); }
};

InlinePool pool;

CommandReply call(void (*command)(const json&, const keldor::Reply&), const json& args = {}) {
  CommandReply answer;
  command(args, [&](CommandReply reply) { answer = std::move(reply); });
  return answer;
}

void train(double seconds) {
  call(keldor::solve_post_flop);
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  call(keldor::stop_post_flop);
  while (call(keldor::get_solver_exited).json != "true") {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

std::uint64_t check_index(const Path& path) {
  const NodeActions actions =
      engine_get_node_actions(keldor::registered_solver(), path.data(), path.size(), [] {});
  const auto index = static_cast<std::uint64_t>(
      std::find(actions.actionCodes, actions.actionCodes + actions.actionCount, CHECK) -
      actions.actionCodes);
  engine_delete_node_actions(actions);
  return index;
}

// Check, check, the lowest card off the board, check, check, the next one.
Path river_path(const std::vector<std::uint8_t>& board) {
  Path path;
  for (std::uint64_t card = 1; card <= 52 && path.size() < 6; ++card) {
    if (std::find(board.begin(), board.end(), card) == board.end()) {
      path.push_back(check_index(path));
      path.push_back(check_index(path));
      path.push_back(card);
    }
  }
  return path;
}

// The engine keeps one process-wide arena for training, so one solver is
// trained at a time: a spot is built and trained when its first benchmark
// runs, before the timed loop.
struct Workload {
  std::string name;
  keldor::IPostFlopStartingParameters params;
  Path river;
};

std::vector<Workload> workloads;
double training_seconds = 5.0;
std::size_t prepared = SIZE_MAX;

const Path& prepare(std::size_t spot, bool river) {
  Workload& work = workloads[spot];
  if (prepared != spot) {
    const keldor::TreeAnswer built = keldor::build_post_flop_tree_blocking(work.params);
    if (!std::holds_alternative<std::uint64_t>(built) || std::get<std::uint64_t>(built) == 0) {
      std::cerr << work.name << ": the spot could not be built\n";
      std::exit(1);
    }
    train(training_seconds);
    work.river = river_path(work.params.board);
    prepared = spot;
  }
  static const Path root;
  return river ? work.river : root;
}

void whole_reply(benchmark::State& state, std::size_t spot, bool river) {
  const json args = {{"actions", prepare(spot, river)}};
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = call(keldor::get_hands_from_node, args).json.size();
  }
  state.counters["reply_bytes"] = static_cast<double>(bytes);
}

void engine_queries(benchmark::State& state, std::size_t spot, bool river) {
  const Path& path = prepare(spot, river);
  PostFlopGTOSolver* solver = keldor::registered_solver();
  for (auto _ : state) {
    for (std::size_t depth = 0; depth <= path.size(); ++depth) {
      engine_delete_node_hands(engine_get_hands_from_node(solver, path.data(), depth, [] {}));
    }
  }
}

void json_text(benchmark::State& state, std::size_t spot, bool river) {
  const auto views = std::get<std::vector<keldor::NodeView>>(
      keldor::get_hands_from_node_blocking(prepare(spot, river)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(keldor::write_node_views(views));
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::vector<std::string> spots;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.starts_with("--training-seconds=")) {
      training_seconds = std::stod(argument.substr(19));
    } else {
      spots.push_back(KeldorBench::spotPath(argument));
    }
  }
  if (spots.empty()) {
    spots = KeldorBench::standardSpotPaths();
  }
  for (const std::string& path : spots) {
    std::ifstream input(path);
    auto params = keldor::read_starting_params(json::parse(input));
    if (!params.ok()) {
      std::cerr << path << ": " << params.error() << '\n';
      return 1;
    }
    workloads.push_back({path.substr(path.find_last_of('/') + 1), std::move(params).value(), {}});
  }
  if (!KeldorBench::setUpHost(pool)) {
    std::cerr << "hand tables could not be generated\n";
    return 1;
  }
  for (std::size_t spot = 0; spot < workloads.size(); ++spot) {
    for (const bool river : {false, true}) {
      const std::string suffix = "/" + workloads[spot].name + (river ? "/river" : "/root");
      benchmark::RegisterBenchmark(("wholeReply" + suffix).c_str(), whole_reply, spot, river)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(("engineQueries" + suffix).c_str(), engine_queries, spot, river)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(("jsonText" + suffix).c_str(), json_text, spot, river)
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
