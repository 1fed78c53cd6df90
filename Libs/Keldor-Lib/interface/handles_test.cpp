// Hosts hand the evaluator and random-source handles to engine_solver_new as
// pointers to their abstract interfaces without any conversion: each handle's
// interface must sit at the handle's own address.

#include <gtest/gtest.h>

#include "keldor/evaluator/two_plus_two_adapter.h"
#include "keldor/interface/xoroshiro128_plus.h"

namespace Keldor {
namespace {

TEST(Handles, InterfacesSitAtTheHandleAddress) {
  TwoPlusTwoAdapter evaluator;
  Xoroshiro128Plus prng(1, 2);
  EXPECT_EQ(static_cast<void*>(static_cast<HandEvaluatorAbstractAdapter*>(&evaluator)),
            static_cast<void*>(&evaluator));
  EXPECT_EQ(static_cast<void*>(static_cast<PRNGAbstractAdapter*>(&prng)),
            static_cast<void*>(&prng));
}

}  // namespace
}  // namespace Keldor
