// The engine's build identity, given by the build so that the program built
// with it carries the same one. It follows the tag the program's own stamp
// has, so that an install can read it from an update's engine without loading
// it.

#include <cstddef>

#include "keldor_engine.h"

namespace {

constexpr std::size_t kTagLength = sizeof("keldor-build-identity:") - 1;
[[gnu::used]] const char kStamp[] = "keldor-build-identity:" KELDOR_BUILD_IDENTITY;

}  // namespace

const char* engine_build_identity() noexcept {
  return kStamp + kTagLength;
}
