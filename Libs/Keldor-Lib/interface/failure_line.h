#pragma once
// The one line an interface function writes to standard error when engine
// work inside it fails. The exception's own text never reaches the host.

#include <iostream>

namespace Keldor {

inline void writeFailureLine(const char* line) {
  std::cerr << line << '\n';
}

}  // namespace Keldor
