// Node queries through the flat interface, as the host asks for them: at the
// root and at a river node (check, check, turn, check, check, river) of each
// spot, after a short training so that strategies and EVs exist. Each query
// covers all 1326 combinations with equities and categories and releases its
// answer.
//
//   node_query_bench [--training-seconds=5] [SPOT...] [--benchmark_...]
//
// Each SPOT is a spot file or the name of one in bench/spots; without any,
// every spot there.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "keldor/cards/cards.h"
#include "keldor_engine.h"
#include "spot.h"
#include "spot_paths.h"

namespace {

using Path = std::vector<std::uint64_t>;

// The action code searched for in a node's actionCodes list.
constexpr std::uint64_t CHECK = 1;

// -1 means generation is still pending. onTablesDone stores the result, main polls until the value
// changes, and any nonzero value ends the program.
std::atomic<int> tablesFailed{-1};
// Set by a finished progress report or by a solve error. train() clears it before each solve so
// the previous spot's value does not end the wait at once.
std::atomic<bool> trainingFinished{false};

void onTablesDone(int32_t failed) {
  tablesFailed = failed;
}
void onProgress(double, double, bool finished) {
  // The OR keeps the flag true once set, so a later report without `finished` cannot clear it
  // before train() sees it.
  trainingFinished = trainingFinished || finished;
}
void onSolveError(bool isBadAlloc) {
  std::cerr << "training failed" << (isBadAlloc ? " (out of memory)" : "")
            << "; querying untrained nodes\n";
  // Setting the flag lets train()'s wait loop end even when the solve fails, so the benchmarks
  // still run on the untrained tree.
  trainingFinished = true;
}
void onBuildError(bool) {
  std::cerr << "build failed\n";
}
void onQueryError() {
  std::cerr << "node query failed\n";
}

// The spot as the host hands it over, with the buffers the record points to.
struct HostSpot {
  // The ranges are dense weight vectors indexed by combinationIndex. Combinations absent from the
  // spot's range keep weight 0.
  std::vector<double> oopRange = std::vector<double>(Keldor::NUM_OF_COMBINATIONS, 0.0);
  std::vector<double> ipRange = std::vector<double>(Keldor::NUM_OF_COMBINATIONS, 0.0);
  std::vector<std::uint8_t> board;
  // A reference, so a HostSpot must not outlive the state it was built from. main builds it from a
  // Workload stored in the deque.
  const Keldor::PostFlopStartingGameState& state;

  explicit HostSpot(const Keldor::PostFlopStartingGameState& spotState)
      : board(spotState.board()), state(spotState) {
    for (const auto& entry : state.oopRange()) {
      oopRange[Keldor::combinationIndex(entry.card1, entry.card2)] = entry.weight;
    }
    for (const auto& entry : state.ipRange()) {
      ipRange[Keldor::combinationIndex(entry.card1, entry.card2)] = entry.weight;
    }
  }

  // The returned record points into this object's vectors and into the state's bet-size lists. It
  // is valid only while both live, which is why main uses it right away for the tree build.
  EngineStartingParameters params() const {
    const auto sizes = [](const std::vector<double>& list) { return list.data(); };
    return EngineStartingParameters{
        oopRange.data(),
        ipRange.data(),
        board.data(),
        board.size(),
        state.startingPot(),
        state.effectiveStack(),
        state.rake(),
        static_cast<std::uint64_t>(state.rakeCap()),
        state.allInThreshold(),
        state.mergingThreshold(),
        state.maxNumberOfActions(),
        0.0,
        sizes(state.oopFlopBets()),
        state.oopFlopBets().size(),
        sizes(state.oopFlopRaises()),
        state.oopFlopRaises().size(),
        state.oopFlopAllIn(),
        sizes(state.oopTurnBets()),
        state.oopTurnBets().size(),
        sizes(state.oopTurnRaises()),
        state.oopTurnRaises().size(),
        state.oopTurnAllIn(),
        sizes(state.oopRiverBets()),
        state.oopRiverBets().size(),
        sizes(state.oopRiverRaises()),
        state.oopRiverRaises().size(),
        state.oopRiverAllIn(),
        sizes(state.ipFlopBets()),
        state.ipFlopBets().size(),
        sizes(state.ipFlopRaises()),
        state.ipFlopRaises().size(),
        state.ipFlopAllIn(),
        sizes(state.ipTurnBets()),
        state.ipTurnBets().size(),
        sizes(state.ipTurnRaises()),
        state.ipTurnRaises().size(),
        state.ipTurnAllIn(),
        sizes(state.ipRiverBets()),
        state.ipRiverBets().size(),
        sizes(state.ipRiverRaises()),
        state.ipRiverRaises().size(),
        state.ipRiverAllIn(),
    };
  }
};

struct Workload {
  KeldorBench::Spot spot;
  PostFlopGTOSolver* solver;
};

std::uint64_t checkIndex(PostFlopGTOSolver* solver, const Path& path) {
  const NodeActions actions =
      engine_get_node_actions(solver, path.data(), path.size(), onQueryError);
  // If no action carries the CHECK code, the index equals actionCount.
  const auto index = static_cast<std::uint64_t>(
      std::find(actions.actionCodes, actions.actionCodes + actions.actionCount, CHECK) -
      actions.actionCodes);
  // Only the index is kept, so the action list is released here.
  engine_delete_node_actions(actions);
  return index;
}

// Check, check, the lowest card off the board, check, check, the next one.
Path riverPath(PostFlopGTOSolver* solver, const std::vector<std::uint8_t>& board) {
  std::vector<std::uint64_t> cards;
  // Takes the two lowest card values from 1 to 52 that are not on the board. For example, a board
  // holding 1 and 3 gives 2 and 4.
  for (std::uint64_t card = 1; card <= 52 && cards.size() < 2; ++card) {
    if (std::find(board.begin(), board.end(), card) == board.end()) {
      cards.push_back(card);
    }
  }
  Path path;
  for (const std::uint64_t card : cards) {
    // Each index is looked up at the node reached by the path so far, so the second lookup sees
    // the node after the first check. The final path is [check, check, card1, check, check,
    // card2].
    path.push_back(checkIndex(solver, path));
    path.push_back(checkIndex(solver, path));
    path.push_back(card);
  }
  return path;
}

void train(PostFlopGTOSolver* solver, double seconds) {
  trainingFinished = false;
  // The solve runs while this thread sleeps. Stopping it after `seconds` and then waiting for a
  // finished report or an error bounds training by wall time.
  engine_solve_post_flop(solver, 0.0, onProgress, onSolveError);
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  engine_stop_post_flop(solver);
  while (!trainingFinished) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

void queryNode(benchmark::State& bench, PostFlopGTOSolver* solver, const Path& path) {
  for (auto _ : bench) {
    const NodeHands hands =
        engine_get_hands_from_node(solver, path.data(), path.size(), onQueryError);
    // A wrong hand count marks the benchmark as failed, but the answer is still released below.
    if (hands.handCount != Keldor::NUM_OF_COMBINATIONS) {
      bench.SkipWithError("the query answered no hands");
    }
    engine_delete_node_hands(hands);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Initialize consumes the --benchmark_ flags it recognises from argc/argv, so the loop below
  // sees only this program's own arguments.
  benchmark::Initialize(&argc, argv);
  double trainingSeconds = 5.0;
  std::deque<Workload> workloads;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.starts_with("--training-seconds=")) {
      // 19 is the length of "--training-seconds=", so the value after the '=' is parsed.
      trainingSeconds = std::stod(argument.substr(19));
    } else {
      // Every other argument names a spot. Its solver is created later, once the hand tables
      // exist.
      workloads.push_back({KeldorBench::loadSpot(argument), nullptr});
    }
  }
  if (workloads.empty()) {
    for (const std::string& path : KeldorBench::standardSpotPaths()) {
      workloads.push_back({KeldorBench::loadSpot(path), nullptr});
    }
  }

  Xoroshiro128Plus* prng = engine_xoroshiro128_plus_new();
  TwoPlusTwoAdapter* evaluator = engine_two_plus_two_adapter_new();
  engine_generate_hand_look_up_table(evaluator, onTablesDone);
  // Polls every 10 ms until onTablesDone has stored a result.
  while (tablesFailed == -1) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (tablesFailed != 0) {
    std::cerr << "hand tables could not be generated\n";
    return 1;
  }

  for (Workload& work : workloads) {
    // One solver per spot, all sharing the same evaluator and PRNG.
    work.solver = engine_solver_new(reinterpret_cast<HandEvaluatorAbstractAdapter*>(evaluator),
                                    reinterpret_cast<PRNGAbstractAdapter*>(prng));
    const HostSpot host(work.spot.state);
    const EngineStartingParameters params = host.params();
    // A zero return ends the program with status 1 before any benchmark has run.
    if (engine_build_post_flop_tree(work.solver, &params, true, onBuildError) == 0) {
      return 1;
    }
    train(work.solver, trainingSeconds);
    // The river path is found only after training, through node queries on the built tree.
    const Path river = riverPath(work.solver, host.board);
    // The root is the empty path. Each spot registers one benchmark per node, named
    // nodeQuery/<spot>/root and nodeQuery/<spot>/river.
    for (const auto& [node, path] : {std::pair{"root", Path{}}, std::pair{"river", river}}) {
      const std::string name = "nodeQuery/" + work.spot.name + "/" + node;
      benchmark::RegisterBenchmark(name.c_str(), queryNode, work.solver, path)
          ->Unit(benchmark::kMillisecond);
    }
  }
  // All timing happens here, after every spot has been built and trained, so no training runs
  // while queries are measured.
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
