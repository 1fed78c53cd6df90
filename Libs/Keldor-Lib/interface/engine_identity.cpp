// The engine's build identity, given by the build so that the program built
// with it carries the same one.

#include "keldor_engine.h"

const char* engine_build_identity() noexcept {
  return KELDOR_BUILD_IDENTITY;
}
