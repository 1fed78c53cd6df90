#pragma once
// One training iteration's discount factors: positive regrets are multiplied
// by alpha, negative ones by beta, and strategy sums by gamma before the
// iteration's contribution is added.

namespace Keldor {

struct DiscountParams {
  float alpha;
  float beta;
  float gamma;
};

}  // namespace Keldor
