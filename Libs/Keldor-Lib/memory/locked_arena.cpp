#include "keldor/memory/locked_arena.h"

#include <cstddef>
#include <iostream>
#include <new>

#include "keldor/memory/spin_lock.h"
#include "platform_memory.h"

namespace Keldor::LockedArena {
namespace {

constexpr std::uint64_t MAX_FLOAT_COUNT = (std::uint64_t{1} << 62) - 1;

struct Arena {
  std::byte* base = nullptr;
  std::uint64_t capacity = 0;
  std::uint64_t used = 0;  // always a multiple of sizeof(float)
  SpinLock lock;
};

constinit Arena arena;

void freeBlock() noexcept {
  if (arena.base != nullptr) {
    PlatformMemory::decommit(arena.base, arena.capacity);
  }
  arena.base = nullptr;
  arena.capacity = 0;
  arena.used = 0;
}

// Widens the lock limit, then pins the committed block. A pin refused by the
// lock limit alone is the normal case for an unprivileged user, so the block
// stays in use unpinned; only training speed suffers.
void pinBlock() {
  PlatformMemory::updateWorkingSet();
  const int error = PlatformMemory::lock(arena.base, arena.capacity);
  if (error == 0) {
    std::cout << "LOCKED " << arena.capacity << " bytes\n";
    return;
  }
  std::cout << "FAILED LOCKING: Error " << static_cast<unsigned>(error) << "\n";
  if (!PlatformMemory::isLockLimitError(error)) {
    throw std::bad_alloc();
  }
}

}  // namespace

void reserve(std::uint64_t bytes) {
  SpinLockGuard guard(arena.lock);
  freeBlock();
  if (bytes == 0) {
    return;
  }
  arena.base = static_cast<std::byte*>(PlatformMemory::commit(bytes));
  arena.capacity = bytes;
  try {
    pinBlock();
  } catch (...) {
    freeBlock();
    throw std::bad_alloc();
  }
}

float* allocate(std::uint64_t floatCount) {
  SpinLockGuard guard(arena.lock);
  // Compared against the room left rather than used + size, which could wrap.
  if (floatCount == 0 || floatCount > MAX_FLOAT_COUNT || arena.base == nullptr ||
      floatCount * sizeof(float) > arena.capacity - arena.used) {
    throw std::bad_alloc();
  }
  auto* result = reinterpret_cast<float*>(arena.base + arena.used);
  arena.used += floatCount * sizeof(float);
  return result;
}

void release() {
  SpinLockGuard guard(arena.lock);
  freeBlock();
}

}  // namespace Keldor::LockedArena
