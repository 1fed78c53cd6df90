// The river terminal kernels (unraked and raked showdowns, folds) on the
// strength lists of a bench spot, built as the solver builds them, against
// random opponent reach of which half is exactly 0 and, in a fifth of the
// calls, all of it, about as a training traversal of the spot meets it. Each benchmark iteration
// evaluates one (turn, river) pair for one traverser, both traversers in turn; each pair serves a
// few evaluations in a row, as the terminals under one river deal do in a traversal, before the
// next pair's lists come from memory. Pin it to one core:
//
//   taskset -c 1 bench/terminal_bench [--spot=SPOT] [--benchmark_filter=Showdown]
//
// SPOT is a spot file or the name of one in bench/spots (default S3-flop).

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <exception>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "keldor/evaluator/two_plus_two_adapter.h"
#include "keldor/training/hand_strength_tables.h"
#include "keldor/training/terminal_evaluation.h"
#include "quiet_stdout.h"
#include "spot.h"

namespace {

using Keldor::AlignedDynamicFixedArray;
using Keldor::Board;
using Keldor::CardValue;

std::string spotPath = "S3-flop";  // NOLINT: set once by main

using KeldorBench::QuietStdout;

constexpr std::size_t REACH_DRAWS = 10;
constexpr std::size_t EMPTY_DRAW_EVERY = 5;
constexpr std::size_t CALLS_PER_BOARD = 8;

// Everything a terminal evaluation reads, for every river board of the spot.
struct TerminalSetup {
  Keldor::HandIndexMaps maps;
  Keldor::HandStrengthTables tables;
  std::vector<Board> boards;
  std::array<std::vector<AlignedDynamicFixedArray<float>>, 2> reach;  // per player, per draw
  std::array<std::uint64_t, 2> handCounts{};

  TerminalSetup() {
    const KeldorBench::Spot spot = KeldorBench::loadSpot(spotPath);
    auto evaluator = std::make_unique<Keldor::TwoPlusTwoAdapter>();
    {
      QuietStdout quiet;
      evaluator->generateTables(1, "");
    }
    maps = Keldor::buildHandIndexMaps(spot.state);
    const Board flop = Keldor::paddedBoard(spot.state.board());
    Keldor::buildHandStrengthTables(
        tables, flop, maps, {evaluator->handRanks(), Keldor::TwoPlusTwoAdapter::HAND_RANKS_SIZE});
    const auto onFlop = [&](CardValue card) { return std::ranges::find(flop, card) != flop.end(); };
    for (CardValue turn = 1; turn <= 52; ++turn) {
      for (CardValue river = 1; river <= 52; ++river) {
        if (turn != river && !onFlop(turn) && !onFlop(river)) {
          boards.push_back({flop[0], flop[1], flop[2], turn, river});
        }
      }
    }
    std::mt19937 random(2024);
    std::uniform_real_distribution<float> share(0.0F, 1.0F);
    for (const std::uint64_t player : {0, 1}) {
      handCounts[player] = Keldor::handCount(player == 0 ? maps.oop : maps.ip);
      for (std::size_t draw = 0; draw < REACH_DRAWS; ++draw) {
        AlignedDynamicFixedArray<float> values(handCounts[player]);
        for (float& r : values) {
          const float value = share(random);
          r = value < 0.5F || draw % EMPTY_DRAW_EVERY == 0 ? 0.0F : value;
        }
        reach[player].push_back(std::move(values));
      }
    }
  }
};

const TerminalSetup& setup() {
  static const TerminalSetup instance;
  return instance;
}

void runTerminal(benchmark::State& state, const Keldor::TerminalContext& context) {
  const TerminalSetup& s = setup();
  std::array<AlignedDynamicFixedArray<float>, 2> values{
      AlignedDynamicFixedArray<float>(s.handCounts[0]),
      AlignedDynamicFixedArray<float>(s.handCounts[1])};
  std::atomic<bool> errorFlag{false};
  std::size_t call = 0;
  for (auto _ : state) {
    const std::uint64_t traverser = call & 1;
    const Board& board = s.boards[(call / CALLS_PER_BOARD) % s.boards.size()];
    const AlignedDynamicFixedArray<float>& reach =
        s.reach[1 - traverser][(call >> 1) % REACH_DRAWS];
    Keldor::evaluateTerminal(errorFlag, values[traverser], traverser, board,
                             traverser == 0 ? s.maps.ip : s.maps.oop, reach, s.tables, context);
    benchmark::DoNotOptimize(values[traverser].data());
    benchmark::ClobberMemory();
    ++call;
  }
  if (errorFlag) {
    state.SkipWithError("terminal evaluation failed");
  }
  state.SetItemsProcessed(state.iterations());
}

constexpr Keldor::TerminalContext SHOWDOWN{
    .pot = 60, .oopStreetBet = 40, .oopEarlierBets = 30, .ipStreetBet = 40, .ipEarlierBets = 30};

void BM_ShowdownNoRake(benchmark::State& state) {
  runTerminal(state, SHOWDOWN);
}
BENCHMARK(BM_ShowdownNoRake);

void BM_ShowdownRaked(benchmark::State& state) {
  Keldor::TerminalContext context = SHOWDOWN;
  context.rake = 0.05F;
  context.rakeCap = 3.0F;
  runTerminal(state, context);
}
BENCHMARK(BM_ShowdownRaked);

void BM_RiverFold(benchmark::State& state) {
  Keldor::TerminalContext context = SHOWDOWN;
  context.ipStreetBet = 0;
  context.ipEarlierBets = 30;
  context.opponentFolded = true;
  runTerminal(state, context);
}
BENCHMARK(BM_RiverFold);

}  // namespace

int main(int argc, char** argv) {
  constexpr std::string_view SPOT_FLAG = "--spot=";
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    if (arg.starts_with(SPOT_FLAG)) {
      spotPath = std::string(arg.substr(SPOT_FLAG.size()));
    } else {
      rest.push_back(argv[i]);
    }
  }
  int restCount = static_cast<int>(rest.size());
  benchmark::Initialize(&restCount, rest.data());
  try {
    setup();
    benchmark::RunSpecifiedBenchmarks();
  } catch (const std::exception& error) {
    std::cerr << "terminal_bench: " << error.what() << "\n";
    return 1;
  }
  benchmark::Shutdown();
  return 0;
}
