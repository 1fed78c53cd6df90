/*
 * Tests AlignedUniquePtr in its single-object and array forms. Storage starts zeroed and aligned,
 * a move hands the pointer over and leaves the source null, and reset() empties the pointer.
 */
#include "keldor/memory/aligned_unique_ptr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace Keldor {
namespace {

bool isAligned(const void* pointer) {
  return reinterpret_cast<std::uintptr_t>(pointer) % ALIGNMENT == 0;
}

struct Table {
  std::int32_t entries[300];
  double total;
};

// Default construction of the single-object form already allocates a zeroed Table. A move leaves
// the source false, and reset() leaves the pointer null.
TEST(AlignedUniquePtr, SingleObjectStartsZeroedAndOnlyResetMakesItNull) {
  AlignedUniquePtr<Table> table;
  ASSERT_TRUE(table);
  EXPECT_TRUE(isAligned(table.get()));
  for (std::int32_t entry : table->entries) {
    EXPECT_EQ(entry, 0);
  }
  EXPECT_EQ(table->total, 0.0);

  table->entries[7] = 3;
  AlignedUniquePtr<Table> moved(std::move(table));
  EXPECT_EQ(moved->entries[7], 3);
  EXPECT_FALSE(table);  // NOLINT(bugprone-use-after-move): the moved-from state is fixed

  moved.reset();
  EXPECT_FALSE(moved);
  EXPECT_EQ(moved.get(), nullptr);
}

TEST(AlignedUniquePtr, ArrayFormMovesOwnershipAndIgnoresSelfAssignment) {
  // The array form, default-constructed, holds nothing, with count 0.
  AlignedUniquePtr<std::uint16_t[]> empty;
  EXPECT_EQ(empty.get(), nullptr);
  EXPECT_EQ(empty.count(), 0u);

  AlignedUniquePtr<std::uint16_t[]> source(5);
  ASSERT_TRUE(source);
  EXPECT_TRUE(isAligned(source.get()));
  for (std::uint64_t i = 0; i < source.count(); ++i) {
    EXPECT_EQ(source[i], 0u);
  }
  source[4] = 11;
  const std::uint16_t* storage = source.get();

  AlignedUniquePtr<std::uint16_t[]> target(3);
  // The target's 3 elements are replaced by the source's block and its count of 5. The source is
  // left null with count 0.
  target = std::move(source);
  EXPECT_EQ(target.get(), storage);
  EXPECT_EQ(target.count(), 5u);
  EXPECT_EQ(target[4], 11u);
  // NOLINTNEXTLINE(bugprone-use-after-move): the moved-from state is fixed
  EXPECT_EQ(source.get(), nullptr);
  EXPECT_EQ(source.count(), 0u);

  auto& alias = target;
  // Self-move through an alias keeps both the pointer and the count.
  target = std::move(alias);
  EXPECT_EQ(target.get(), storage);
  EXPECT_EQ(target.count(), 5u);

  target.reset();
  EXPECT_EQ(target.get(), nullptr);
  EXPECT_EQ(target.count(), 0u);
}

}  // namespace
}  // namespace Keldor
