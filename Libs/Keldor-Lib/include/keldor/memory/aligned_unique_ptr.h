#pragma once
// Owning pointers to 128-byte aligned storage, in two forms like
// std::unique_ptr: a single object (the isomorphism tables, the per-hand
// strength lists) and an array with its element count (a decision node's
// bfloat16 expected values).
//
// The single form is never null after default construction: it allocates a
// value-initialised T, which for the plain records it holds means every byte
// is zero. Only reset() makes it null.

#include <cassert>
#include <cstdint>
#include <utility>

#include "keldor/memory/aligned_allocation.h"

namespace Keldor {

template <typename T>
class AlignedUniquePtr {
 public:
  AlignedUniquePtr() : object_(detail::newAlignedArray<T>(1)) {}

  AlignedUniquePtr(const AlignedUniquePtr&) = delete;
  AlignedUniquePtr& operator=(const AlignedUniquePtr&) = delete;

  AlignedUniquePtr(AlignedUniquePtr&& other) noexcept
      : object_(std::exchange(other.object_, nullptr)) {}

  AlignedUniquePtr& operator=(AlignedUniquePtr&& other) noexcept {
    if (this != &other) {
      reset();
      object_ = std::exchange(other.object_, nullptr);
    }
    return *this;
  }

  ~AlignedUniquePtr() { reset(); }

  void reset() noexcept {
    detail::deleteAlignedArray(object_, 1);
    object_ = nullptr;
  }

  T* get() const { return object_; }
  T& operator*() const {
    assert(object_ != nullptr);
    return *object_;
  }
  T* operator->() const {
    assert(object_ != nullptr);
    return object_;
  }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_;
};

template <typename T>
class AlignedUniquePtr<T[]> {
 public:
  // Empty: null with a count of 0.
  AlignedUniquePtr() = default;

  // `count` value-initialised (zero) elements; a count of 0 stays empty.
  explicit AlignedUniquePtr(std::uint64_t count)
      : data_(count == 0 ? nullptr : detail::newAlignedArray<T>(count)), count_(count) {}

  AlignedUniquePtr(const AlignedUniquePtr&) = delete;
  AlignedUniquePtr& operator=(const AlignedUniquePtr&) = delete;

  AlignedUniquePtr(AlignedUniquePtr&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)), count_(std::exchange(other.count_, 0)) {}

  AlignedUniquePtr& operator=(AlignedUniquePtr&& other) noexcept {
    if (this != &other) {
      reset();
      data_ = std::exchange(other.data_, nullptr);
      count_ = std::exchange(other.count_, 0);
    }
    return *this;
  }

  ~AlignedUniquePtr() { reset(); }

  void reset() noexcept {
    detail::deleteAlignedArray(data_, count_);
    data_ = nullptr;
    count_ = 0;
  }

  T* get() const { return data_; }
  std::uint64_t count() const { return count_; }
  T& operator[](std::uint64_t index) const {
    assert(index < count_);
    return data_[index];
  }
  explicit operator bool() const { return data_ != nullptr; }

 private:
  T* data_ = nullptr;
  std::uint64_t count_ = 0;
};

}  // namespace Keldor
