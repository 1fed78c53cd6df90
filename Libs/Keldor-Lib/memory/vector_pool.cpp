#include "keldor/memory/vector_pool.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Keldor {

void VectorPool::init(std::uint64_t count) {
  const bool anyInitialized = std::any_of(slots_.begin(), slots_.end(),
                                          [](const auto& slot) { return slot.data() != nullptr; });
  if (anyInitialized) {
    throw std::runtime_error("VectorPool is already initialized.");
  }
  // Fill a fresh set first so that a failed allocation leaves the pool empty.
  std::array<AlignedDynamicFixedArray<float>, SLOT_COUNT> fresh;
  for (auto& slot : fresh) {
    slot.allocate(count);
  }
  slots_ = std::move(fresh);
}

}  // namespace Keldor
