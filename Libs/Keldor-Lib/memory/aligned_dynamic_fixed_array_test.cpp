/*
 * Tests AlignedDynamicFixedArray. It refuses a count of zero, and both the sized constructor and
 * allocate() give zero-filled, aligned storage. at() checks its index, and views borrow outside
 * storage without ever allocating or freeing it. Copies of an owner are deep, moves hand the
 * storage over, and allocating again replaces the storage. Tracked counts destructor calls, so a
 * test can see which elements an operation destroyed.
 */
#include "keldor/memory/aligned_dynamic_fixed_array.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <stdexcept>

#include "keldor_test_support.h"

namespace Keldor {
namespace {

using test::expectThrowWithMessage;

// True when the address is a multiple of ALIGNMENT. Every data pointer the arrays hand out is
// checked with it.
bool isAligned(const void* pointer) {
  return reinterpret_cast<std::uintptr_t>(pointer) % ALIGNMENT == 0;
}

// Counts destructions, to see which storage an operation really frees.
struct Tracked {
  // One counter is shared by all Tracked objects. Tests set it to 0 just before the operation
  // under test, so earlier constructions and destructions are not counted.
  static inline int destroyed = 0;
  int value = 0;
  ~Tracked() { ++destroyed; }
};

// Both ways of sizing throw the same invalid_argument on zero. After the refused allocate(0), the
// default-constructed array must still be null with count 0.
TEST(AlignedDynamicFixedArray, CountZeroIsRefused) {
  expectThrowWithMessage<std::invalid_argument>([] { AlignedDynamicFixedArray<float> array(0); },
                                                "size must be greater than 0.");
  AlignedDynamicFixedArray<float> empty;
  expectThrowWithMessage<std::invalid_argument>([&] { empty.allocate(0); },
                                                "size must be greater than 0.");
  EXPECT_EQ(empty.data(), nullptr);
  EXPECT_EQ(empty.count(), 0u);
}

TEST(AlignedDynamicFixedArray, AllocationsAreZeroFilledAndAligned) {
  // Each count is checked on both paths: the sized constructor and allocate() on an empty array.
  for (std::uint64_t count : {1u, 3u, 33u, 1000u}) {
    AlignedDynamicFixedArray<float> constructed(count);
    AlignedDynamicFixedArray<float> allocated;
    allocated.allocate(count);
    for (const auto* array : {&constructed, &allocated}) {
      EXPECT_EQ(array->count(), count);
      EXPECT_FALSE(array->isView());
      EXPECT_TRUE(isAligned(array->data()));
      for (float value : *array) {
        EXPECT_EQ(value, 0.0f);
      }
    }
  }
  // The outer storage is aligned. The inner arrays start default-constructed, so only a row given
  // allocate() gets storage and row 0 stays null.
  AlignedDynamicFixedArray<AlignedDynamicFixedArray<float>> rows(3);
  EXPECT_TRUE(isAligned(rows.data()));
  rows[1].allocate(5);
  EXPECT_TRUE(isAligned(rows[1].data()));
  EXPECT_EQ(rows[0].data(), nullptr);
}

TEST(AlignedDynamicFixedArray, CheckedAccessRefusesIndicesPastTheEnd) {
  AlignedDynamicFixedArray<float> array(4);
  array.at(3) = 2.0f;
  EXPECT_EQ(array[3], 2.0f);
  // With count 4, index 3 is the last one at() accepts, and 4 throws out_of_range.
  expectThrowWithMessage<std::out_of_range>([&] { array.at(4); }, "Index is out of range.");
}

TEST(AlignedDynamicFixedArray, ViewsNeverAllocateOrFree) {
  std::array<float, 4> storage{1, 2, 3, 4};
  auto view = AlignedDynamicFixedArray<float>::view(storage.data(), storage.size());

  // A view refuses allocate() with runtime_error instead of replacing storage it does not own.
  expectThrowWithMessage<std::runtime_error>(
      [&] { view.allocate(8); }, "Allocation and deallocation does not occur in a view.");

  // Copying a view gives another view of the same storage and count, not a deep copy.
  const AlignedDynamicFixedArray<float> copy(view);
  EXPECT_TRUE(copy.isView());
  EXPECT_EQ(copy.data(), storage.data());
  EXPECT_EQ(copy.count(), 4u);

  // Releasing a view frees nothing: it is still a view of storage.
  view.release();
  EXPECT_TRUE(view.isView());
  EXPECT_EQ(view.data(), storage.data());

  AlignedDynamicFixedArray<float> owner(2);
  // Move-assigning a view into an owner turns the owner into that view. The moved-from view
  // becomes an empty non-view with null data.
  owner = std::move(view);
  EXPECT_TRUE(owner.isView());
  EXPECT_EQ(owner.data(), storage.data());
  EXPECT_FALSE(view.isView());  // NOLINT(bugprone-use-after-move): the moved-from state is fixed
  EXPECT_EQ(view.data(), nullptr);
}

TEST(AlignedDynamicFixedArray, CopyOfAnOwnerHasIndependentEqualStorage) {
  AlignedDynamicFixedArray<float> original(3);
  original[0] = 1.5f;
  original[2] = -2.0f;
  AlignedDynamicFixedArray<float> copy(original);
  ASSERT_NE(copy.data(), original.data());
  EXPECT_TRUE(isAligned(copy.data()));
  EXPECT_FALSE(copy.isView());
  ASSERT_EQ(copy.count(), 3u);
  EXPECT_EQ(copy[0], 1.5f);
  EXPECT_EQ(copy[1], 0.0f);
  EXPECT_EQ(copy[2], -2.0f);
  copy[1] = 7.0f;
  EXPECT_EQ(original[1], 0.0f);

  AlignedDynamicFixedArray<AlignedDynamicFixedArray<float>> rows(2);
  rows[0] = original;
  // Copying nested arrays copies each inner array deeply. A row that was never allocated stays
  // null in the copy.
  const AlignedDynamicFixedArray<AlignedDynamicFixedArray<float>> rowsCopy(rows);
  EXPECT_NE(rowsCopy[0].data(), rows[0].data());
  EXPECT_EQ(rowsCopy[0][2], -2.0f);
  EXPECT_EQ(rowsCopy[1].data(), nullptr);

  // Copying an empty array gives another empty array, with null data and count 0.
  const AlignedDynamicFixedArray<float> empty;
  // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the copy is under test
  const AlignedDynamicFixedArray<float> emptyCopy(empty);
  EXPECT_EQ(emptyCopy.data(), nullptr);
  EXPECT_EQ(emptyCopy.count(), 0u);
}

TEST(AlignedDynamicFixedArray, MoveAssignmentFreesTheTargetAndEmptiesTheSource) {
  AlignedDynamicFixedArray<Tracked> target(3);
  AlignedDynamicFixedArray<Tracked> source(2);
  source[1].value = 9;
  Tracked* sourceData = source.data();

  Tracked::destroyed = 0;
  // The target's 3 elements are destroyed and the source's 2 are not, because the source's block
  // is handed over. So target.data() equals sourceData, and the source is left null, count 0, not
  // a view.
  target = std::move(source);
  EXPECT_EQ(Tracked::destroyed, 3);
  EXPECT_EQ(target.data(), sourceData);
  EXPECT_EQ(target.count(), 2u);
  EXPECT_EQ(target[1].value, 9);
  // NOLINTNEXTLINE(bugprone-use-after-move): the moved-from state is fixed
  EXPECT_EQ(source.data(), nullptr);
  EXPECT_EQ(source.count(), 0u);
  EXPECT_FALSE(source.isView());

  Tracked::destroyed = 0;
  auto& alias = target;
  // Self-move through an alias must not free the block: nothing is destroyed and the pointer is
  // kept.
  target = std::move(alias);
  EXPECT_EQ(Tracked::destroyed, 0);
  EXPECT_EQ(target.data(), sourceData);

  // Releasing an owner destroys its 2 elements and leaves data null.
  target.release();
  EXPECT_EQ(Tracked::destroyed, 2);
  EXPECT_EQ(target.data(), nullptr);
}

TEST(AlignedDynamicFixedArray, AllocatingAgainReplacesTheStorage) {
  AlignedDynamicFixedArray<Tracked> array(4);
  array[0].value = 5;
  Tracked::destroyed = 0;
  // allocate() on an array that already holds storage destroys all 4 old elements. The 2 new ones
  // start zeroed, so the value 5 is gone.
  array.allocate(2);
  EXPECT_EQ(Tracked::destroyed, 4);
  EXPECT_EQ(array.count(), 2u);
  EXPECT_EQ(array[0].value, 0);
}

}  // namespace
}  // namespace Keldor
