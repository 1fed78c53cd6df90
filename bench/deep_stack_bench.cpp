// How far training gets as the stacks deepen: a river and a turn spot, their
// pot set to POT chips and their stack to 10, 100, 1,000, 10,000 and 100,000
// times it, each trained for the same number of iterations, as the host does
// (built with the suit isomorphism, one solve). Training keeps its regrets,
// strategy sums and values in 32-bit floats; every quantity in chips scales
// with the pot, so a spot that is only scaled (pot and stack times SCALE)
// should train alike, and where the two columns part, a figure is summed or
// compared at a size where float loses it. At a small pot the sizes round to
// whole chips, so its tree is not quite the scaled one: compare scaled runs
// from a pot of a few hundred chips.
//
//   deep_stack_bench [THREADS] [--iterations=I] [--pot=POT] [--scale=SCALE]
//                    [--spots=A,B] [--ratios=R,S]
//
//   THREADS        worker threads, the caller included (default: every
//                  hardware thread)
//   --iterations=I iterations per run (default 1000; the exploitability is
//                  measured on every tenth)
//   --pot=POT      the starting pot in chips (default 25)
//   --scale=SCALE  the scaled run's factor on pot and stack, 0 for none
//                  (default 1000); runs whose scaled stack passes the engine's
//                  chip limit are left out
//   --spots=A,B    spot files or names in bench/spots (default S1-river,S2-turn)
//   --ratios=R,S   the stack-to-pot ratios (default 10,100,1000,10000,100000)
//
// Run from the build directory on a quiet machine (check `uptime`):
//
//   bench/deep_stack_bench 8
//
// Prints one line per spot and stack-to-pot ratio, prefixed "bench: ": the
// exploitability (percent of the pot) at the end and the lowest seen, the
// iterations at which 1 %, 0.5 % and 0.3 % were first reported (- when not
// within the run), the seconds the run took, and the scaled run's final and
// lowest exploitability.

#include <tbb/global_control.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "convergence_log.h"
#include "keldor/evaluator/two_plus_two_adapter.h"
#include "keldor/solver/post_flop_gto_solver.h"
#include "option_value.h"
#include "quiet_stdout.h"
#include "spot.h"

namespace {

using Keldor::PostFlopStartingGameState;
using KeldorBench::ConvergenceLog;

constexpr double MILESTONES[] = {1.0, 0.5, 0.3};
// The engine builds a spot while the pot once both players are all in fits
// in 32 bits.
bool withinChipLimit(std::uint64_t pot, std::uint64_t stack) {
  constexpr std::uint64_t CHIP_LIMIT = 4'294'967'295;
  return stack <= (CHIP_LIMIT - std::min(pot, CHIP_LIMIT)) / 2;
}

struct Options {
  int threads = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
  std::uint64_t iterations = 1000;
  std::uint64_t pot = 25;
  std::uint64_t scale = 1000;
  std::vector<std::string> spots = {"S1-river", "S2-turn"};
  std::vector<std::uint64_t> ratios = {10, 100, 1'000, 10'000, 100'000};
};

[[noreturn]] void usage() {
  std::cerr << "usage: deep_stack_bench [THREADS] [--iterations=I] [--pot=POT] [--scale=SCALE]"
               " [--spots=A,B] [--ratios=R,S]\n";
  std::exit(2);
}

std::vector<std::string> splitAtCommas(const std::string& list) {
  std::vector<std::string> parts;
  std::stringstream stream(list);
  for (std::string part; std::getline(stream, part, ',');) {
    parts.push_back(part);
  }
  return parts;
}

Options parseOptions(int argc, char** argv) {
  Options options;
  int positional = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const auto value = [&](std::string_view key) { return optionValue(arg, key); };
    if (auto v = value("--iterations=")) {
      options.iterations = std::stoull(*v);
    } else if (auto v = value("--pot=")) {
      options.pot = std::stoull(*v);
    } else if (auto v = value("--scale=")) {
      options.scale = std::stoull(*v);
    } else if (auto v = value("--spots=")) {
      options.spots = splitAtCommas(*v);
    } else if (auto v = value("--ratios=")) {
      options.ratios.clear();
      for (const std::string& ratio : splitAtCommas(*v)) {
        options.ratios.push_back(std::stoull(ratio));
      }
    } else if (arg.starts_with("--") || positional++ == 1) {
      usage();
    } else {
      options.threads = std::stoi(std::string(arg));
    }
  }
  if (options.threads < 1 || options.iterations < 2 || options.pot == 0 || options.spots.empty() ||
      options.ratios.empty()) {
    usage();
  }
  return options;
}

// `state` with another starting pot and stack, everything else kept.
PostFlopStartingGameState withAmounts(const PostFlopStartingGameState& s, std::uint64_t pot,
                                      std::uint64_t stack) {
  return {s.board(),
          pot,
          stack,
          s.rake(),
          s.rakeCap(),
          s.allInThreshold(),
          s.mergingThreshold(),
          s.maxNumberOfActions(),
          s.oopRange(),
          s.ipRange(),
          s.oopFlopBets(),
          s.oopFlopRaises(),
          s.oopFlopAllIn(),
          s.oopTurnBets(),
          s.oopTurnRaises(),
          s.oopTurnAllIn(),
          s.oopRiverBets(),
          s.oopRiverRaises(),
          s.oopRiverAllIn(),
          s.ipFlopBets(),
          s.ipFlopRaises(),
          s.ipFlopAllIn(),
          s.ipTurnBets(),
          s.ipTurnRaises(),
          s.ipTurnAllIn(),
          s.ipRiverBets(),
          s.ipRiverRaises(),
          s.ipRiverAllIn()};
}

struct Run {
  ConvergenceLog log{0};
  double lowest = std::numeric_limits<double>::infinity();
};

// Builds `state` and trains it for `iterations`, the solver's own lines kept quiet.
Run train(Keldor::TwoPlusTwoAdapter& evaluator, const PostFlopStartingGameState& state,
          std::uint64_t iterations) {
  Run run;
  const KeldorBench::QuietStdout quiet;
  Keldor::PostFlopGTOSolver solver(&evaluator, nullptr);
  solver.buildTree(state, true);
  solver.beginSolve();
  solver.solve(iterations, 0.0F, false, true, [&](double exploitability, double, bool) {
    run.log.record(exploitability);
    // The first reports carry the solver's start value, the largest double.
    if (run.log.iterations() > 0) {
      run.lowest = std::min(run.lowest, exploitability);
    }
  });
  return run;
}

std::string milestone(const ConvergenceLog& log, double percent) {
  const auto reached = log.firstAtOrBelow(percent);
  return reached ? std::to_string(reached->iterations) : std::string("-");
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parseOptions(argc, argv);
  const tbb::global_control threadLimit(tbb::global_control::max_allowed_parallelism,
                                        static_cast<std::size_t>(options.threads));
  Keldor::TwoPlusTwoAdapter evaluator;
  {
    const KeldorBench::QuietStdout quiet;
    evaluator.generateTables(static_cast<std::uint64_t>(options.threads), "");
  }

  std::printf("bench: pot %llu, %llu iterations, %d threads, scaled runs x%llu\n",
              static_cast<unsigned long long>(options.pot),
              static_cast<unsigned long long>(options.iterations), options.threads,
              static_cast<unsigned long long>(options.scale));
  std::printf("bench: %-18s %7s %9s %9s %6s %6s %6s %8s %9s %9s\n", "spot", "SPR", "final %",
              "lowest %", "1 %", "0.5 %", "0.3 %", "seconds", "scaled", "scaled lo");
  for (const std::string& name : options.spots) {
    const KeldorBench::Spot spot = KeldorBench::loadSpot(name);
    for (const std::uint64_t ratio : options.ratios) {
      const std::uint64_t stack = ratio * options.pot;
      if (!withinChipLimit(options.pot, stack)) {
        continue;
      }
      const Run run =
          train(evaluator, withAmounts(spot.state, options.pot, stack), options.iterations);
      std::printf("bench: %-18s %7llu %9.4f %9.4f %6s %6s %6s %8.1f", spot.name.c_str(),
                  static_cast<unsigned long long>(ratio), run.log.latestExploitability(),
                  run.lowest, milestone(run.log, MILESTONES[0]).c_str(),
                  milestone(run.log, MILESTONES[1]).c_str(),
                  milestone(run.log, MILESTONES[2]).c_str(), run.log.secondsSinceStart());
      const std::uint64_t scaledPot = options.pot * options.scale;
      if (options.scale != 0 && withinChipLimit(scaledPot, stack * options.scale)) {
        const Run scaled =
            train(evaluator, withAmounts(spot.state, scaledPot, stack * options.scale),
                  options.iterations);
        std::printf(" %9.4f %9.4f", scaled.log.latestExploitability(), scaled.lowest);
      }
      std::printf("\n");
      std::fflush(stdout);
    }
  }
  return 0;
}
