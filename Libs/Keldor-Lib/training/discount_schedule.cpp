#include "keldor/training/discount_schedule.h"

#include <bit>
#include <cmath>

namespace Keldor {
namespace {

constexpr float NEGATIVE_REGRET_FACTOR = 0.5F;

float positiveRegretFactor(std::uint32_t low) {
  const auto previous = static_cast<std::int32_t>(low - 1U);
  const double x = previous < 0 ? 0.0 : static_cast<double>(previous);
  const double scaled = std::sqrt(x) * x;
  return static_cast<float>(scaled / (scaled + 1.0));
}

// The largest power of 4 not above t: the highest set bit, rounded down to
// an even position. Only the low 32 bits of t are looked at, which is exact
// for every count a solve can reach.
std::uint64_t strategyRestart(std::uint32_t low) {
  if (low == 0) {
    return 0;
  }
  const int exponent = (31 - std::countl_zero(low)) & ~1;
  return std::uint64_t{1} << exponent;
}

float strategySumFactor(std::uint64_t iteration, std::uint32_t low) {
  const auto distance = static_cast<double>(iteration - strategyRestart(low));
  const double ratio = distance / (distance + 1.0);
  return static_cast<float>(ratio * ratio * ratio);
}

}  // namespace

DiscountParams discountParamsFor(std::uint64_t iteration) {
  const auto low = static_cast<std::uint32_t>(iteration);
  return DiscountParams{positiveRegretFactor(low), NEGATIVE_REGRET_FACTOR,
                        strategySumFactor(iteration, low)};
}

}  // namespace Keldor
