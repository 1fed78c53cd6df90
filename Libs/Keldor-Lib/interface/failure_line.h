#pragma once
// The one line an interface function writes to standard error when engine
// work inside it fails, and the error callback that goes with it. The
// exception's own text never reaches the host.

#include <iostream>

namespace Keldor {

inline void writeFailureLine(const char* line) {
  std::cerr << line << '\n';
}

// Calls a callback that a host may leave null (an error callback, the
// tables' done): what the call answers, or the solver's flags, then tell the
// host alone.
template <typename Callback, typename... Arguments>
void callBack(Callback callback, Arguments... arguments) {
  if (callback != nullptr) {
    callback(arguments...);
  }
}

}  // namespace Keldor
