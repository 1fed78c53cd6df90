#pragma once
// Records what a solve's progress reports say, and when: the trainer reports
// once before every iteration and once when it ends, so consecutive reports
// bracket exactly one iteration, and a report carries the exploitability of
// the latest check (taken on every tenth iteration).

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace KeldorBench {

struct Milestone {
  std::uint64_t iterations;  // iterations completed on the tree when first seen
  double seconds;            // since the log's start
  double exploitability;     // percent of the starting pot
};

class ConvergenceLog {
 public:
  using Clock = std::chrono::steady_clock;

  // `firstIteration`: iterations already done on the tree when the solve starts.
  explicit ConvergenceLog(std::uint64_t firstIteration);

  // The progress callback's body.
  void record(double exploitability);

  // Iterations completed on the tree at the latest report.
  std::uint64_t iterations() const;
  double latestExploitability() const;
  double secondsSinceStart() const;

  // The first report at or below `percent`.
  std::optional<Milestone> firstAtOrBelow(double percent) const;

  // The exploitability measured by the check of iteration `checkIteration`
  // (a multiple of 10), once a later report has carried it.
  std::optional<double> exploitabilityOfCheck(std::uint64_t checkIteration) const;

  // Wall seconds of the iterations of this solve that ran no exploitability
  // check (they time training alone), or of those that ran one.
  enum class IterationKind { TrainingOnly, WithCheck };
  std::vector<double> iterationSeconds(IterationKind kind) const;

 private:
  struct Report {
    Clock::time_point time;
    double exploitability;
  };

  std::uint64_t firstIteration_;
  Clock::time_point start_;
  std::vector<Report> reports_;
};

// The median of a non-empty list.
double median(std::vector<double> values);

}  // namespace KeldorBench
