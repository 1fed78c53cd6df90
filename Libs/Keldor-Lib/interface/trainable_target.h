#pragma once
// The targets training can measure against, the one rule the spot check and
// the solve share. A target that is no number, or below 0, could never be
// reached: training would run until stopped while the host waits for its end.
// The trainer holds its target as a float, so one beyond the largest float
// would become infinite there, and training would end before measuring
// anything, reporting a figure never measured.

#include <cmath>
#include <limits>

namespace Keldor {

inline bool isTrainableTarget(double targetExploitability) {
  return std::isfinite(targetExploitability) && targetExploitability >= 0.0 &&
         targetExploitability <= static_cast<double>(std::numeric_limits<float>::max());
}

}  // namespace Keldor
