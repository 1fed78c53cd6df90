// The identity a doctored engine gives: control characters, and far more
// than any build's identity.

#include <cstddef>
#include <string>

#include "keldor_engine.h"

const char* engine_build_identity() noexcept {
  static const std::string identity = "4.1.0+\x1b[2J\r\n" + std::string(std::size_t{16} << 20, 'x');
  return identity.c_str();
}
