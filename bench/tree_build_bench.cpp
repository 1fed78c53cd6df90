// Tree build and size estimate of the fixed spots, on one thread and on all.
//
//   tree_build_bench [--threads=1,8] [SPOT...] [--benchmark_...]
//
// Each SPOT is a spot file or the name of one in bench/spots; without any,
// every spot there.
//
// Both run as the solver runs them: the suit isomorphism computed beforehand
// and used, one task in an arena of the given size. Only the build or the
// estimate is timed, after a warm-up that leaves the allocator and the page
// tables in their steady state; the tree is destroyed outside the timing. Counters: the
// nodes counted, the tree's size in bytes, and for the estimate the
// allocations it made per run, which must stay a constant independent of the
// tree's size.

#include <benchmark/benchmark.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "keldor/isomorphism/isomorphism.h"
#include "keldor/tree/post_flop_tree_builder.h"
#include "spot.h"
#include "spot_paths.h"

namespace {

// Allocations are counted only while an estimate runs, so that the build's
// allocations do not all hit one shared counter.
std::atomic<bool> countingAllocations{false};
std::atomic<std::uint64_t> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  if (countingAllocations.load(std::memory_order_relaxed)) {
    allocations.fetch_add(1, std::memory_order_relaxed);
  }
  if (void* block = std::malloc(size == 0 ? 1 : size)) {
    return block;
  }
  throw std::bad_alloc();
}

// The replacement pair allocates with malloc, so free is the matching release;
// the compiler cannot see that pairing.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}
#pragma GCC diagnostic pop

namespace {

using Keldor::ActiveGameState;
using Keldor::BuiltTreeStats;
using Keldor::PostFlopPlayerActionNode;
using Keldor::PostFlopTreeBuilder;

struct Workload {
  KeldorBench::Spot spot;
  Keldor::Isomorphism isomorphism;
  std::uint16_t oopHands;
  std::uint16_t ipHands;

  explicit Workload(const std::string& path)
      : spot(KeldorBench::loadSpot(path)),
        oopHands(KeldorBench::unblockedHands(spot.state, 0)),
        ipHands(KeldorBench::unblockedHands(spot.state, 1)) {
    isomorphism.compute(spot.state);
  }
};

void runBuilder(benchmark::State& bench, const Workload& work, int threads, bool estimateOnly) {
  tbb::task_arena arena(threads);
  arena.initialize();
  const std::atomic<bool> cancel{false};
  BuiltTreeStats stats;
  std::uint64_t allocationsMade = 0;
  for (auto _ : bench) {
    auto root = std::make_unique<PostFlopPlayerActionNode>(0);
    std::atomic<bool> errorFlag{false};
    allocations = 0;
    countingAllocations = estimateOnly;
    const auto start = std::chrono::steady_clock::now();
    arena.execute([&] {
      tbb::task_group subflow;
      stats = PostFlopTreeBuilder::buildTree(
          subflow, errorFlag, *root, ActiveGameState(work.spot.state), work.oopHands, work.ipHands,
          cancel, estimateOnly, true, work.isomorphism);
    });
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    countingAllocations = false;
    allocationsMade += allocations.load();
    bench.SetIterationTime(elapsed.count());
    if (errorFlag) {
      bench.SkipWithError("the build set its error flag");
      break;
    }
  }
  bench.counters["actionNodes"] = static_cast<double>(stats.actionNodes.load());
  bench.counters["chanceNodes"] = static_cast<double>(stats.chanceNodes.load());
  bench.counters["terminalNodes"] = static_cast<double>(stats.terminalNodes.load());
  bench.counters["treeBytes"] =
      benchmark::Counter(static_cast<double>(stats.treeBytes()), benchmark::Counter::kDefaults,
                         benchmark::Counter::kIs1024);
  if (estimateOnly) {
    bench.counters["allocations"] = benchmark::Counter(static_cast<double>(allocationsMade),
                                                       benchmark::Counter::kAvgIterations);
  }
}

std::vector<int> parseThreads(const std::string& list) {
  std::vector<int> threads;
  std::istringstream items(list);
  std::string item;
  while (std::getline(items, item, ',')) {
    threads.push_back(std::stoi(item));
  }
  return threads;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::vector<int> threads = {1, static_cast<int>(std::thread::hardware_concurrency())};
  std::deque<Workload> workloads;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.starts_with("--threads=")) {
      threads = parseThreads(argument.substr(10));
    } else {
      workloads.emplace_back(argument);
    }
  }
  if (workloads.empty()) {
    for (const std::string& path : KeldorBench::standardSpotPaths()) {
      workloads.emplace_back(path);
    }
  }
  for (const Workload& work : workloads) {
    for (const bool estimateOnly : {false, true}) {
      for (const int count : threads) {
        const std::string name = std::string(estimateOnly ? "estimate/" : "build/") +
                                 work.spot.name + "/threads:" + std::to_string(count);
        benchmark::RegisterBenchmark(name.c_str(), runBuilder, std::cref(work), count, estimateOnly)
            ->UseManualTime()
            ->MinWarmUpTime(1.0)
            ->Unit(benchmark::kMillisecond);
      }
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
