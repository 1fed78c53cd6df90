// Hand-table generation (users wait for it at every start) and the cost of
// ranking a seven-card hand through the finished rank table.
//
//   evaluator_bench [--benchmark_filter=BM_GenerateTables]

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "keldor/evaluator/two_plus_two_adapter.h"
#include "quiet_stdout.h"

namespace {

using Keldor::CardValue;
using Keldor::TwoPlusTwoAdapter;

using KeldorBench::QuietStdout;

std::uint64_t hardwareThreads() {
  return std::max(1U, std::thread::hardware_concurrency());
}

// The whole start-up cost: allocation, identifiers, rank fill, damage check
// and straight tables.
void BM_GenerateTables(benchmark::State& state) {
  const auto threads = static_cast<std::uint64_t>(state.range(0));
  for (auto _ : state) {
    QuietStdout quiet;
    auto adapter = std::make_unique<TwoPlusTwoAdapter>();
    adapter->generateTables(threads, "");
    benchmark::DoNotOptimize(adapter->handRanks());
  }
  state.counters["threads"] = static_cast<double>(threads);
}
BENCHMARK(BM_GenerateTables)
    ->Arg(1)
    ->Arg(static_cast<std::int64_t>(hardwareThreads()))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The single-threaded identifier step on its own.
void BM_GenerateIds(benchmark::State& state) {
  for (auto _ : state) {
    auto adapter = std::make_unique<TwoPlusTwoAdapter>();
    adapter->generateIds(0, TwoPlusTwoAdapter::ID_TABLE_SIZE);
    benchmark::DoNotOptimize(adapter->ids());
  }
}
BENCHMARK(BM_GenerateIds)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

const TwoPlusTwoAdapter& generatedAdapter() {
  static const auto adapter = [] {
    QuietStdout quiet;
    auto generated = std::make_unique<TwoPlusTwoAdapter>();
    generated->generateTables(hardwareThreads(), "");
    return generated;
  }();
  return *adapter;
}

// Seven dependent table reads per hand, hole cards first as the engine walks them.
void BM_RankSevenCards(benchmark::State& state) {
  const std::int32_t* ranks = generatedAdapter().handRanks();
  constexpr std::size_t HANDS = 1 << 16;
  std::vector<std::array<CardValue, 7>> hands(HANDS);
  std::mt19937 rng(1);
  std::array<CardValue, 52> deck{};
  for (std::size_t i = 0; i < deck.size(); ++i) {
    deck[i] = static_cast<CardValue>(i + 1);
  }
  for (auto& hand : hands) {
    std::shuffle(deck.begin(), deck.end(), rng);
    std::copy(deck.begin(), deck.begin() + 7, hand.begin());
  }
  std::size_t next = 0;
  for (auto _ : state) {
    const auto& hand = hands[next++ & (HANDS - 1)];
    std::int32_t p = TwoPlusTwoAdapter::EMPTY_SET_STATE;
    for (const CardValue card : hand) {
      p = ranks[p + card];
    }
    benchmark::DoNotOptimize(p);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RankSevenCards);

}  // namespace

BENCHMARK_MAIN();
