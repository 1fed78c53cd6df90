/*
 * Tests VectorPool::init. It must give every slot its own zeroed, aligned array of the requested
 * count. A second init must throw while leaving stored data in place. A failed init must leave
 * every slot empty, so a later init still succeeds.
 */
#include "keldor/memory/vector_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace Keldor {
namespace {

// Passes only when init throws a std::exception whose message equals `message`; a call that
// returns normally is recorded as a failure.
void expectInitRefused(VectorPool& pool, std::uint64_t count, const std::string& message) {
  try {
    pool.init(count);
    ADD_FAILURE() << "expected: " << message;
  } catch (const std::exception& e) {
    EXPECT_EQ(e.what(), message);
  }
}

TEST(VectorPool, InitGivesEverySlotItsOwnZeroedArray) {
  VectorPool pool;
  pool.init(7);
  for (std::size_t slot = 0; slot < VectorPool::SLOT_COUNT; ++slot) {
    ASSERT_EQ(pool[slot].count(), 7u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pool[slot].data()) % ALIGNMENT, 0u);
    for (float value : pool[slot]) {
      EXPECT_EQ(value, 0.0f);
    }
    if (slot > 0) {
      EXPECT_NE(pool[slot].data(), pool[slot - 1].data());
    }
  }
}

TEST(VectorPool, SecondInitFailsBeforeTouchingAnySlot) {
  VectorPool pool;
  pool.init(4);
  pool[3][2] = 5.0f;
  const float* slot3 = pool[3].data();
  expectInitRefused(pool, 9, "VectorPool is already initialized.");
  // The refused init must keep both the old storage and the value written into it.
  EXPECT_EQ(pool[3].data(), slot3);
  EXPECT_EQ(pool[3][2], 5.0f);
  EXPECT_EQ(pool[51].count(), 4u);

  // Only the last slot holds storage: the earlier, empty ones stay empty.
  VectorPool partly;
  // Only the last slot has storage, so the refusal shows that init checks every slot, not just the
  // first.
  partly[51].allocate(2);
  expectInitRefused(partly, 2, "VectorPool is already initialized.");
  EXPECT_EQ(partly[0].data(), nullptr);
}

TEST(VectorPool, FailedInitLeavesThePoolEmpty) {
  VectorPool pool;
  // A count of 0 makes the allocation throw while init is still filling its fresh set, so the
  // pool's own slots stay null.
  expectInitRefused(pool, 0, "size must be greater than 0.");
  EXPECT_EQ(pool[0].data(), nullptr);
  pool.init(1);
  EXPECT_EQ(pool[51].count(), 1u);
}

}  // namespace
}  // namespace Keldor
