/*
 * Keeps a timestamped list of exploitability reports and answers every question by position in
 * that list. Report k is taken when firstIteration_ + k iterations are done, so iteration counts,
 * milestones, check values and per-iteration times come from indices into reports_ and the gaps
 * between their times, not from stored counters.
 */
#include "convergence_log.h"

#include <algorithm>
#include <cassert>

namespace KeldorBench {

namespace {
constexpr std::uint64_t CHECK_INTERVAL = 10;
}

ConvergenceLog::ConvergenceLog(std::uint64_t firstIteration)
    : firstIteration_(firstIteration), start_(Clock::now()) {}

void ConvergenceLog::record(double exploitability) {
  reports_.push_back({Clock::now(), exploitability});
}

std::uint64_t ConvergenceLog::iterations() const {
  // Report k stands for firstIteration_ + k completed iterations, so the latest one is size - 1
  // past the start. For example, firstIteration_ 20 with three reports gives 22, and no reports
  // gives 20.
  return reports_.empty() ? firstIteration_ : firstIteration_ + reports_.size() - 1;
}

double ConvergenceLog::latestExploitability() const {
  // Precondition: at least one record() call has been made.
  assert(!reports_.empty());
  return reports_.back().exploitability;
}

double ConvergenceLog::secondsSinceStart() const {
  return std::chrono::duration<double>(Clock::now() - start_).count();
}

std::optional<Milestone> ConvergenceLog::firstAtOrBelow(double percent) const {
  for (std::size_t k = 0; k < reports_.size(); ++k) {
    if (reports_[k].exploitability <= percent) {
      return Milestone{firstIteration_ + k,
                       std::chrono::duration<double>(reports_[k].time - start_).count(),
                       reports_[k].exploitability};
    }
  }
  return std::nullopt;
}

std::optional<double> ConvergenceLog::exploitabilityOfCheck(std::uint64_t checkIteration) const {
  // The check runs inside iteration `checkIteration`; the report before the
  // next iteration is the first to carry it.
  if (checkIteration < firstIteration_) {
    return std::nullopt;
  }
  // For example, with firstIteration_ 5, the check of iteration 10 is read from reports_[6], the
  // report taken once iteration 10 has finished.
  const std::uint64_t report = checkIteration + 1 - firstIteration_;
  if (report >= reports_.size()) {
    return std::nullopt;
  }
  return reports_[report].exploitability;
}

std::vector<double> ConvergenceLog::iterationSeconds(IterationKind kind) const {
  std::vector<double> seconds;
  // The gap between report k and report k + 1 times iteration firstIteration_ + k. The last report
  // has no successor, so zero or one report yields an empty list.
  for (std::size_t k = 0; k + 1 < reports_.size(); ++k) {
    // With firstIteration_ 0, the gaps at k = 0, 10 and 20 count as checked iterations.
    const bool checked = (firstIteration_ + k) % CHECK_INTERVAL == 0;
    if (checked == (kind == IterationKind::WithCheck)) {
      seconds.push_back(
          std::chrono::duration<double>(reports_[k + 1].time - reports_[k].time).count());
    }
  }
  return seconds;
}

double median(std::vector<double> values) {
  assert(!values.empty());
  // For an even count this picks the upper of the two middle values rather than their mean. For
  // example, {1, 2, 3, 4} gives 3.
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

}  // namespace KeldorBench
