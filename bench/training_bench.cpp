// Training of a fixed spot through the solver facade, as the host runs it:
// build with the suit isomorphism, then one solve that reports progress
// before every iteration.
//
//   training_bench SPOT [THREADS] [--max-seconds=S] [--stop-at=P]
//                  [--signature-iteration=N] [--single-thread-iterations=K]
//                  [--max-iterations=I]
//
//   SPOT                        a spot file, or the name of one in bench/spots
//                               (S3-flop)
//   THREADS                     worker threads, the caller included (default:
//                               every hardware thread); every task arena of the
//                               run is held to it
//   --max-seconds=S             end training after S seconds (default 600)
//   --stop-at=P                 end training once the exploitability is at or
//                               below P percent of the pot (default 0.3)
//   --signature-iteration=N     the check (a multiple of 10) whose exploitability
//                               is the run's signature (default 50)
//   --single-thread-iterations=K  iterations then trained on one thread for the
//                               speedup figure (default 12; 0 skips it)
//   --max-iterations=I          end training after I iterations (default: no
//                               limit; at least 2, for the iteration figures),
//                               for runs of a fixed amount of work whose CPU
//                               time can be compared on a busy machine
//
// Run every standard spot on 8 threads from the build directory, on a quiet
// machine (check `uptime`):
//
//   for spot in D0-default-river S1-river S2-turn S3-flop S4-flop-two-sizes; do
//     bench/training_bench $spot 8
//   done
//
// Printed after the solver's own lines, each prefixed "bench: ": tree and arena
// bytes; training iterations per second (median of the iterations without an
// exploitability check) and overall; the median iteration with and without
// the check; the iteration and wall time (from the solve call, arena
// reservation included) at which 1 %, 0.5 % and 0.3 % of the pot were first
// reported; peak resident memory, split into what the process held after the
// hand tables and what the tree build, the arena and training added; the
// speedup of THREADS threads over one; the median iteration against one
// read+write pass over the regret and strategy-sum bytes on the same threads
// (the memory-bandwidth floor); and the signature, which must not change from
// run to run on the same machine target and thread count.

#include <malloc.h>
#include <tbb/global_control.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "convergence_log.h"
#include "keldor/evaluator/two_plus_two_adapter.h"
#include "keldor/solver/post_flop_gto_solver.h"
#include "memory_stream_floor.h"
#include "option_value.h"
#include "process_memory.h"
#include "spot.h"

namespace {

using KeldorBench::ConvergenceLog;

constexpr double BYTES_PER_MEGABYTE = 1e6;
constexpr double MILESTONES[] = {1.0, 0.5, 0.3};

struct Options {
  std::string spotPath;
  int threads = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
  double maxSeconds = 600.0;
  double stopAt = 0.3;
  std::uint64_t signatureIteration = 50;
  std::uint64_t singleThreadIterations = 12;
  std::uint64_t maxIterations = 0;
};

[[noreturn]] void usage() {
  std::cerr << "usage: training_bench SPOT.json [THREADS] [--max-seconds=S] [--stop-at=P]"
               " [--signature-iteration=N] [--single-thread-iterations=K]"
               " [--max-iterations=I]\n";
  std::exit(2);
}

Options parseOptions(int argc, char** argv) {
  Options options;
  int positional = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const auto value = [&](std::string_view key) { return optionValue(arg, key); };
    if (auto v = value("--max-seconds=")) {
      options.maxSeconds = std::stod(*v);
    } else if (auto v = value("--stop-at=")) {
      options.stopAt = std::stod(*v);
    } else if (auto v = value("--signature-iteration=")) {
      options.signatureIteration = std::stoull(*v);
    } else if (auto v = value("--single-thread-iterations=")) {
      options.singleThreadIterations = std::stoull(*v);
    } else if (auto v = value("--max-iterations=")) {
      options.maxIterations = std::stoull(*v);
    } else if (arg.starts_with("--") || positional == 2) {
      usage();
    } else if (positional++ == 0) {
      options.spotPath = arg;
    } else {
      options.threads = std::stoi(std::string(arg));
    }
  }
  if (positional == 0 || options.threads < 1 || options.signatureIteration % 10 != 0 ||
      options.maxIterations == 1) {
    usage();
  }
  return options;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double megabytes(std::uint64_t bytes) {
  return static_cast<double>(bytes) / BYTES_PER_MEGABYTE;
}

// Trains until the stop rule says so, reporting into `log`.
void train(Keldor::PostFlopGTOSolver& solver, ConvergenceLog& log, std::uint64_t maxIterations,
           const std::function<bool(const ConvergenceLog&)>& done) {
  // As the host does: a stop asked of the previous run must not end this one.
  solver.beginSolve();
  solver.solve(maxIterations, 0.0F, false, true, [&](double exploitability, double, bool) {
    log.record(exploitability);
    if (done(log)) {
      solver.stop();
    }
  });
}

void printMilestones(const ConvergenceLog& log) {
  for (const double percent : MILESTONES) {
    if (const auto milestone = log.firstAtOrBelow(percent)) {
      std::printf("bench: reached %.1f %% of the pot: iteration %llu, %.2f s (%.4f %%)\n", percent,
                  static_cast<unsigned long long>(milestone->iterations), milestone->seconds,
                  milestone->exploitability);
    } else {
      std::printf("bench: reached %.1f %% of the pot: not within the run\n", percent);
    }
  }
}

// Median wall seconds of a training iteration after the main run, on one thread.
double singleThreadIterationSeconds(Keldor::PostFlopGTOSolver& solver, std::uint64_t firstIteration,
                                    std::uint64_t iterations) {
  const tbb::global_control oneThread(tbb::global_control::max_allowed_parallelism, 1);
  ConvergenceLog log(firstIteration);
  train(solver, log, firstIteration + iterations, [](const ConvergenceLog&) { return false; });
  return KeldorBench::median(log.iterationSeconds(ConvergenceLog::IterationKind::TrainingOnly));
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parseOptions(argc, argv);
  const tbb::global_control threadLimit(tbb::global_control::max_allowed_parallelism,
                                        static_cast<std::size_t>(options.threads));
  const KeldorBench::Spot spot = KeldorBench::loadSpot(options.spotPath);

  auto start = std::chrono::steady_clock::now();
  Keldor::TwoPlusTwoAdapter evaluator;
  evaluator.generateTables(static_cast<std::uint64_t>(options.threads), "");
  const double tableSeconds = secondsSince(start);
  // The generator's scratch, freed but still mapped, would count with the
  // tables and then again nowhere, as the tree build reuses it.
  malloc_trim(0);
  const std::uint64_t tableResident = KeldorBench::residentBytes();

  Keldor::PostFlopGTOSolver solver(&evaluator, nullptr);
  start = std::chrono::steady_clock::now();
  const std::uint64_t treeBytes = solver.buildTree(spot.state, true);
  const double buildSeconds = secondsSince(start);
  const std::uint64_t treeResident = KeldorBench::residentBytes();
  const std::uint64_t bufferBytes = solver.getBuiltTreeStats().regretBufferBytes.load();

  ConvergenceLog log(0);
  // The first report comes once the arena is reserved, before any training.
  std::uint64_t arenaResident = 0;
  train(solver, log, options.maxIterations, [&](const ConvergenceLog& progress) {
    if (arenaResident == 0) {
      arenaResident = KeldorBench::residentBytes();
    }
    const bool signatureSeen = progress.iterations() > options.signatureIteration;
    return (signatureSeen && progress.latestExploitability() <= options.stopAt) ||
           progress.secondsSinceStart() >= options.maxSeconds;
  });
  const double trainSeconds = log.secondsSinceStart();
  const std::uint64_t peakBytes = KeldorBench::peakResidentBytes();
  const double iterationSeconds =
      KeldorBench::median(log.iterationSeconds(ConvergenceLog::IterationKind::TrainingOnly));
  const double checkedIterationSeconds =
      KeldorBench::median(log.iterationSeconds(ConvergenceLog::IterationKind::WithCheck));

  std::printf("bench: spot %s, %d threads\n", spot.name.c_str(), options.threads);
  std::printf("bench: hand tables %.2f s, build %.2f s\n", tableSeconds, buildSeconds);
  std::printf("bench: tree %.1f MB, arena %.1f MB of regrets and strategy sums\n",
              megabytes(treeBytes), megabytes(bufferBytes));
  std::printf("bench: %llu iterations in %.2f s: %.2f iterations/s overall, %.2f training only\n",
              static_cast<unsigned long long>(log.iterations()), trainSeconds,
              static_cast<double>(log.iterations()) / trainSeconds, 1.0 / iterationSeconds);
  std::printf("bench: iteration %.1f ms, with the exploitability check %.1f ms\n",
              iterationSeconds * 1e3, checkedIterationSeconds * 1e3);
  printMilestones(log);
  std::printf("bench: peak resident %.1f MB\n", megabytes(peakBytes));
  std::printf(
      "bench: resident after the hand tables %.1f MB, the tree build +%.1f MB, the arena +%.1f MB,"
      " training +%.1f MB\n",
      megabytes(tableResident), megabytes(treeResident - tableResident),
      megabytes(arenaResident - treeResident), megabytes(peakBytes - arenaResident));

  if (options.singleThreadIterations > 0) {
    const double single =
        singleThreadIterationSeconds(solver, log.iterations(), options.singleThreadIterations);
    std::printf("bench: speedup %.2f (iteration %.1f ms on 1 thread, %.1f ms on %d)\n",
                single / iterationSeconds, single * 1e3, iterationSeconds * 1e3, options.threads);
  }

  const double floorSeconds = KeldorBench::readWritePassSeconds(bufferBytes);
  std::printf("bench: iteration %.1f ms, read+write pass over %.1f MB %.1f ms: %.1f x the floor\n",
              iterationSeconds * 1e3, megabytes(bufferBytes), floorSeconds * 1e3,
              iterationSeconds / floorSeconds);

  if (const auto signature = log.exploitabilityOfCheck(options.signatureIteration)) {
    std::printf("bench: signature %s iteration %llu exploitability %.17g\n", spot.name.c_str(),
                static_cast<unsigned long long>(options.signatureIteration), *signature);
  } else {
    std::printf("bench: signature not reached\n");
  }
  return 0;
}
