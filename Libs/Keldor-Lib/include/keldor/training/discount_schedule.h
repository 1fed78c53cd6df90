#pragma once
// The discount schedule of discounted CFR.
//
// Before iteration t (t iterations already completed) the accumulated
// positive regrets are scaled by alpha = t'^1.5 / (t'^1.5 + 1) with
// t' = t - 1, the negative ones are halved, and the strategy sums are scaled
// by gamma = (d / (d + 1))^3, d being the distance of t from the largest power
// of 4 not above it. Gamma is 0 at t = 0 and at every power of 4, so the
// average strategy restarts from the current one at 1, 4, 16, 64, ... and
// early, poor strategies never weigh on it for long.

#include <cstdint>

#include "keldor/tree/discount_params.h"

namespace Keldor {

DiscountParams discountParamsFor(std::uint64_t iteration);

}  // namespace Keldor
