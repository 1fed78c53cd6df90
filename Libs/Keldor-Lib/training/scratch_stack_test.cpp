/*
 * Checks the per-thread scratch stack through ScratchFrame. Each frame hands out zeroed or
 * uninitialised float views carved from shared blocks. Frames nest, and closing one returns its
 * memory, which the next frame hands out again zero-filled. Each thread reaches its own stack
 * through ScratchStack::local().
 */
#include "keldor/training/scratch_stack.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <thread>

namespace Keldor {
namespace {

// True when the address is a multiple of ALIGNMENT, the alignment every view handed out is
// expected to keep.
bool isAligned(const void* pointer) {
  return reinterpret_cast<std::uintptr_t>(pointer) % ALIGNMENT == 0;
}

bool allZero(const AlignedDynamicFixedArray<float>& array) {
  for (const float value : array) {
    if (value != 0.0F) {
      return false;
    }
  }
  return true;
}

TEST(ScratchStack, FramesHandOutZeroedAlignedViewsAndReuseTheirMemory) {
  const float* first = nullptr;
  {
    ScratchFrame frame;
    AlignedDynamicFixedArray<float> a = frame.floats(3);
    AlignedDynamicFixedArray<float> b = frame.floats(5);
    EXPECT_TRUE(a.isView());
    EXPECT_EQ(a.count(), 3U);
    EXPECT_TRUE(isAligned(a.data()));
    EXPECT_TRUE(isAligned(b.data()));
    // b must begin at or after a's last element, so the two views share no element.
    EXPECT_GE(b.data(), a.data() + 3);  // disjoint
    a[2] = 7.0F;
    first = a.data();
  }
  ScratchFrame frame;
  AlignedDynamicFixedArray<float> again = frame.floats(3);
  EXPECT_EQ(again.data(), first);  // the closed frame's memory comes back...
  EXPECT_TRUE(allZero(again));     // ...zero-filled
}

TEST(ScratchStack, NestedFramesGrowPastABlockAndUnwindInOrder) {
  ScratchFrame outer;
  AlignedDynamicFixedArray<float> kept = outer.floats(16);
  kept[0] = 1.0F;
  const float* nextInOuter = nullptr;
  {
    ScratchFrame inner;
    // Far more than the first block: a new block is taken.
    AlignedDynamicFixedArray<float> big = inner.floats(std::uint64_t{1} << 20);
    EXPECT_TRUE(allZero(big));
    big[big.count() - 1] = 2.0F;
    const auto arrays = inner.floatArrays(4, 10);
    ASSERT_EQ(arrays.size(), 4U);
    for (const auto& array : arrays) {
      EXPECT_EQ(array.count(), 10U);
      EXPECT_TRUE(isAligned(array.data()));
      EXPECT_TRUE(allZero(array));
    }
  }
  EXPECT_EQ(kept[0], 1.0F);
  nextInOuter = outer.floats(1).data();
  // The next outer view must start ALIGNMENT bytes (ALIGNMENT / sizeof(float) floats) past kept,
  // so the inner frame's large block leaves no trace on where the outer frame continues.
  EXPECT_EQ(nextInOuter, kept.data() + ALIGNMENT / sizeof(float) * 1);
}

TEST(ScratchStack, UninitialisedFloatsAreAlignedDisjointViews) {
  ScratchFrame frame;
  // Uninitialised views skip the zero fill but still keep alignment and disjointness; the zeroed
  // view taken after one must still read as all zero.
  AlignedDynamicFixedArray<float> a = frame.uninitialisedFloats(3);
  AlignedDynamicFixedArray<float> b = frame.floats(5);
  EXPECT_TRUE(a.isView());
  EXPECT_EQ(a.count(), 3U);
  EXPECT_TRUE(isAligned(a.data()));
  EXPECT_GE(b.data(), a.data() + 3);
  EXPECT_TRUE(allZero(b));
}

TEST(ScratchStack, ZeroCountsAreRefusedAsForOwningArrays) {
  ScratchFrame frame;
  EXPECT_THROW(frame.uninitialisedFloats(0), std::invalid_argument);
  EXPECT_THROW(frame.floats(0), std::invalid_argument);
  EXPECT_THROW(frame.floatArrays(0, 4), std::invalid_argument);
  EXPECT_THROW(frame.floatArrays(2, 0), std::invalid_argument);
}

TEST(ScratchStack, EachThreadHasItsOwnStack) {
  const ScratchStack* here = &ScratchStack::local();
  const ScratchStack* there = nullptr;
  // local() is read on a fresh thread and compared by address; the join happens before the
  // comparison, so there is set by then.
  std::thread([&] { there = &ScratchStack::local(); }).join();
  EXPECT_NE(here, there);
}

}  // namespace
}  // namespace Keldor
