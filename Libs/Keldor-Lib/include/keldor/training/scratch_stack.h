#pragma once
// Per-thread stack memory for the per-hand temporaries of a tree traversal
// (strategies, child values, reach products, the per-card pool of a chance
// step).
//
// Every visit of a node needs a few arrays of floats that live exactly as long
// as the visit. Taking them from the general allocator would cost one
// allocation per array per visit; instead each worker thread owns a stack of
// large blocks and a visit takes its arrays from the top and gives them back
// when it leaves. Frames nest strictly on a thread: a task that a waiting
// thread picks up runs to its end inside that wait, on the same call stack, so
// its frame closes before the waiting frame resumes. Once the blocks have grown
// to a traversal's peak depth, training allocates nothing.
//
// The arrays handed out are views (AlignedDynamicFixedArray views) of
// 128-byte aligned memory, zero-filled unless asked for uninitialised; they
// stay valid until their frame closes, and may be written by tasks on other
// threads meanwhile.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "keldor/memory/aligned_dynamic_fixed_array.h"

namespace Keldor {

class ScratchStack {
 public:
  ScratchStack() = default;
  ~ScratchStack();
  ScratchStack(const ScratchStack&) = delete;
  ScratchStack& operator=(const ScratchStack&) = delete;

  // The calling thread's stack.
  static ScratchStack& local();

  struct Mark {
    std::size_t block = 0;
    std::size_t offset = 0;
  };

  Mark mark() const { return top_; }
  void release(Mark mark) { top_ = mark; }

  // `bytes` zero-filled bytes on a 128-byte boundary, above everything taken
  // since the last mark still open.
  std::byte* take(std::size_t bytes);

  // As take, without the zero fill: for arrays written whole before they are read.
  std::byte* takeUninitialised(std::size_t bytes);

 private:
  struct Block {
    std::byte* data;
    std::size_t size;
  };

  std::vector<Block> blocks_;
  Mark top_;
};

// A scope on the calling thread's scratch stack: everything taken through it
// is given back when it ends. Must end on the thread that opened it.
class ScratchFrame {
 public:
  ScratchFrame() : stack_(ScratchStack::local()), mark_(stack_.mark()) {}
  ~ScratchFrame() { stack_.release(mark_); }
  ScratchFrame(const ScratchFrame&) = delete;
  ScratchFrame& operator=(const ScratchFrame&) = delete;

  // `count` zero-filled floats; a count of 0 is an invalid argument ("size
  // must be greater than 0."), as for an owning array.
  AlignedDynamicFixedArray<float> floats(std::uint64_t count);

  // `count` floats of unspecified content, for an array that is written whole
  // before it is read: it saves the zero fill on every node visit.
  AlignedDynamicFixedArray<float> uninitialisedFloats(std::uint64_t count);

  // `arrays` arrays of `count` zero-filled floats each.
  std::span<AlignedDynamicFixedArray<float>> floatArrays(std::uint64_t arrays, std::uint64_t count);

  // Views of `count` floats starting `offset` floats into each of `arrays`,
  // in the same order: a slice of every array for a kernel that takes arrays.
  std::span<AlignedDynamicFixedArray<float>> slices(
      std::span<AlignedDynamicFixedArray<float>> arrays, std::uint64_t offset, std::uint64_t count);

 private:
  // Room for `arrays` array records, which the caller constructs as views.
  std::span<AlignedDynamicFixedArray<float>> arrayRecords(std::uint64_t arrays);

  ScratchStack& stack_;
  ScratchStack::Mark mark_;
};

}  // namespace Keldor
