#pragma once
// A fixed-length, 128-byte aligned array: the engine's per-hand vector (reach,
// values, regrets of one action). It either owns its storage or views storage
// owned elsewhere (a slice of a larger block); copying or moving a view never
// allocates, and destroying one never frees the memory it looks at.
// An array of arrays releases every owning inner array in index order, then
// its own storage.

#include <cassert>
#include <cstdint>
#include <stdexcept>

#include "keldor/memory/aligned_allocation.h"

namespace Keldor {

template <typename T>
class AlignedDynamicFixedArray {
 public:
  // An empty owner.
  AlignedDynamicFixedArray() = default;

  // `count` zero-filled elements; a count of 0 is an invalid argument.
  explicit AlignedDynamicFixedArray(std::uint64_t count) { allocate(count); }

  // A view of `count` elements at `data`; it never allocates or frees.
  static AlignedDynamicFixedArray view(T* data, std::uint64_t count) {
    AlignedDynamicFixedArray result;
    result.count_ = count;
    result.data_ = data;
    result.isView_ = true;
    return result;
  }

  // A view copies as a view of the same storage; an owner copies its elements
  // into storage of its own.
  AlignedDynamicFixedArray(const AlignedDynamicFixedArray& other)
      : count_(other.count_), data_(other.data_), isView_(other.isView_) {
    if (!isView_ && other.data_ != nullptr) {
      data_ = detail::newAlignedArrayCopy(other.data_, other.count_);
    }
  }

  AlignedDynamicFixedArray(AlignedDynamicFixedArray&& other) noexcept
      : count_(other.count_), data_(other.data_), isView_(other.isView_) {
    other.forget();
  }

  AlignedDynamicFixedArray& operator=(const AlignedDynamicFixedArray& other) {
    if (this != &other) {
      *this = AlignedDynamicFixedArray(other);
    }
    return *this;
  }

  AlignedDynamicFixedArray& operator=(AlignedDynamicFixedArray&& other) noexcept {
    if (this != &other) {
      release();
      count_ = other.count_;
      data_ = other.data_;
      isView_ = other.isView_;
      other.forget();
    }
    return *this;
  }

  ~AlignedDynamicFixedArray() { release(); }

  // Gives the array `count` zero-filled elements of its own. Any storage it
  // already owned is freed once the new storage is in place.
  void allocate(std::uint64_t count) {
    if (isView_) {
      throw std::runtime_error("Allocation and deallocation does not occur in a view.");
    }
    if (count == 0) {
      throw std::invalid_argument("size must be greater than 0.");
    }
    T* storage = detail::newAlignedArray<T>(count);
    release();
    data_ = storage;
    count_ = count;
  }

  // An owner frees its storage and becomes empty; a view is left as it is.
  void release() noexcept {
    if (isView_) {
      return;
    }
    detail::deleteAlignedArray(data_, count_);
    forget();
  }

  std::uint64_t count() const { return count_; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  bool isView() const { return isView_; }

  T& operator[](std::uint64_t index) {
    assert(index < count_);
    return data_[index];
  }
  const T& operator[](std::uint64_t index) const {
    assert(index < count_);
    return data_[index];
  }

  // Checked access for indices that come from tables rather than loop bounds.
  T& at(std::uint64_t index) {
    checkIndex(index);
    return data_[index];
  }
  const T& at(std::uint64_t index) const {
    checkIndex(index);
    return data_[index];
  }

  T* begin() { return data_; }
  T* end() { return data_ + count_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + count_; }

 private:
  void checkIndex(std::uint64_t index) const {
    if (index >= count_) {
      throw std::out_of_range("Index is out of range.");
    }
  }

  void forget() noexcept {
    count_ = 0;
    data_ = nullptr;
    isView_ = false;
  }

  std::uint64_t count_ = 0;
  T* data_ = nullptr;
  bool isView_ = false;
};

}  // namespace Keldor
