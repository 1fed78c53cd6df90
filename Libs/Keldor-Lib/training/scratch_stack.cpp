/*
 * Builds a per-thread bump allocator over a growing list of aligned blocks. takeUninitialised
 * hands out pieces rounded up to ALIGNMENT from the top block and moves to the next block when a
 * piece doesn't fit. take does the same and zeroes the piece. ScratchFrame uses the stack to give
 * out float arrays and arrays of array records, all as non-owning views. Blocks are freed only by
 * the destructor.
 */
#include "keldor/training/scratch_stack.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace Keldor {
namespace {

// The first block is 1 MiB; each block after it is at least twice the size of the last.
constexpr std::size_t FIRST_BLOCK_BYTES = std::size_t{1} << 20;

std::size_t roundUpToAlignment(std::size_t bytes) {
  // This throws bad_alloc before the addition could wrap around size_t.
  if (bytes > std::numeric_limits<std::size_t>::max() - (ALIGNMENT - 1)) {
    throw std::bad_alloc();
  }
  return (bytes + ALIGNMENT - 1) / ALIGNMENT * ALIGNMENT;
}

std::size_t floatBytes(std::uint64_t count) {
  // A zero count is rejected, and a count whose byte size would overflow throws bad_alloc.
  if (count == 0) {
    throw std::invalid_argument("size must be greater than 0.");
  }
  if (count > std::numeric_limits<std::size_t>::max() / sizeof(float)) {
    throw std::bad_alloc();
  }
  return roundUpToAlignment(count * sizeof(float));
}

}  // namespace

ScratchStack::~ScratchStack() {
  for (const Block& block : blocks_) {
    ::operator delete (block.data, std::align_val_t{ALIGNMENT});
  }
}

ScratchStack& ScratchStack::local() {
  // Each thread gets its own stack, destroyed when the thread exits, so no locking is needed.
  thread_local ScratchStack stack;
  return stack;
}

std::byte* ScratchStack::take(std::size_t bytes) {
  std::byte* result = takeUninitialised(bytes);
  // The whole rounded size is zeroed, which is exactly what takeUninitialised reserved.
  std::memset(result, 0, roundUpToAlignment(bytes));
  return result;
}

std::byte* ScratchStack::takeUninitialised(std::size_t bytes) {
  bytes = roundUpToAlignment(bytes);
  // A new block is needed when there is none yet or the top block has too little room left.
  if (blocks_.empty() || top_.offset + bytes > blocks_[top_.block].size) {
    // Every block above the top is free: reuse the next one when it is large
    // enough, otherwise replace it (or add one) with a block at least twice
    // the size of the last, so a thread settles on a few blocks.
    const std::size_t next = blocks_.empty() ? 0 : top_.block + 1;
    if (next == blocks_.size() || blocks_[next].size < bytes) {
      // Growth doubles the last block, not the top one. For example, 1 MiB, 2 MiB and then 4 MiB,
      // while a request larger than that gets a block of exactly its own size.
      const std::size_t grown = blocks_.empty() ? FIRST_BLOCK_BYTES : 2 * blocks_.back().size;
      const std::size_t size = std::max(bytes, grown);
      auto* data = static_cast<std::byte*>(::operator new (size, std::align_val_t{ALIGNMENT}));
      if (next == blocks_.size()) {
        // If push_back throws, the new memory is released before rethrowing so it is not lost.
        try {
          blocks_.push_back({data, size});
        } catch (...) {
          ::operator delete (data, std::align_val_t{ALIGNMENT});
          throw;
        }
      } else {
        ::operator delete (blocks_[next].data, std::align_val_t{ALIGNMENT});
        blocks_[next] = {data, size};
      }
    }
    // The space left in the previous block goes unused and the top moves to the start of the next
    // block.
    top_ = {next, 0};
  }
  std::byte* result = blocks_[top_.block].data + top_.offset;
  top_.offset += bytes;
  return result;
}

AlignedDynamicFixedArray<float> ScratchFrame::floats(std::uint64_t count) {
  // The floats come zeroed; the returned array is a view that does not own its memory.
  auto* data = reinterpret_cast<float*>(stack_.take(floatBytes(count)));
  return AlignedDynamicFixedArray<float>::view(data, count);
}

AlignedDynamicFixedArray<float> ScratchFrame::uninitialisedFloats(std::uint64_t count) {
  auto* data = reinterpret_cast<float*>(stack_.takeUninitialised(floatBytes(count)));
  return AlignedDynamicFixedArray<float>::view(data, count);
}

std::span<AlignedDynamicFixedArray<float>> ScratchFrame::floatArrays(std::uint64_t arrays,
                                                                     std::uint64_t count) {
  const std::span<AlignedDynamicFixedArray<float>> records = arrayRecords(arrays);
  for (AlignedDynamicFixedArray<float>& record : records) {
    // Placement new builds each record in the raw memory from arrayRecords.
    new (&record) AlignedDynamicFixedArray<float>(floats(count));
  }
  return records;
}

std::span<AlignedDynamicFixedArray<float>> ScratchFrame::slices(
    std::span<AlignedDynamicFixedArray<float>> arrays, std::uint64_t offset, std::uint64_t count) {
  const std::span<AlignedDynamicFixedArray<float>> records = arrayRecords(arrays.size());
  for (std::size_t i = 0; i < arrays.size(); ++i) {
    // Each slice views count floats of an existing array from offset onward; the bound is checked
    // only by assert.
    assert(offset + count <= arrays[i].count());
    new (&records[i]) AlignedDynamicFixedArray<float>(
        AlignedDynamicFixedArray<float>::view(arrays[i].data() + offset, count));
  }
  return records;
}

std::span<AlignedDynamicFixedArray<float>> ScratchFrame::arrayRecords(std::uint64_t arrays) {
  using Array = AlignedDynamicFixedArray<float>;
  // take returns ALIGNMENT-aligned memory, so records with looser alignment can be placed there.
  static_assert(alignof(Array) <= ALIGNMENT);
  if (arrays == 0) {
    throw std::invalid_argument("size must be greater than 0.");
  }
  if (arrays > std::numeric_limits<std::size_t>::max() / sizeof(Array)) {
    throw std::bad_alloc();
  }
  // The records are views: they own nothing, so the frame may drop them
  // without running their destructors.
  return {reinterpret_cast<Array*>(stack_.take(arrays * sizeof(Array))), arrays};
}

}  // namespace Keldor
