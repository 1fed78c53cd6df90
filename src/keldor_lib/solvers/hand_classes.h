#pragma once
// The 169 hand classes as runs of the canonical combination order: pairs
// first (6 combinations each), then suited classes (4), then offsuit (12).

#include <cstddef>
#include <cstdint>

namespace keldor {

inline constexpr std::size_t NUM_OF_COMBINATIONS = 1326;
inline constexpr std::size_t NUM_OF_HAND_CLASSES = 169;

struct CombinationRun {
  std::size_t first;
  std::size_t count;
};

constexpr CombinationRun combinations_of_class(std::size_t hand_class) {
  if (hand_class <= 12) {
    return {6 * hand_class, 6};
  }
  if (hand_class <= 90) {
    return {4 * hand_class + 26, 4};
  }
  return {12 * hand_class - 702, 12};
}

static_assert(combinations_of_class(168).first + combinations_of_class(168).count ==
              NUM_OF_COMBINATIONS);

}  // namespace keldor
