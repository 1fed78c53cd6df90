#pragma once
// The engine's pluggable random source. The host creates one at start-up and
// hands it to every solver it makes; the solver only keeps the pointer, so the
// interface is here for hosts and for any future sampling scheme.

#include <cstdint>

namespace Keldor {

class PRNGAbstractAdapter {
 public:
  PRNGAbstractAdapter() = default;
  PRNGAbstractAdapter(const PRNGAbstractAdapter&) = delete;
  PRNGAbstractAdapter& operator=(const PRNGAbstractAdapter&) = delete;
  virtual ~PRNGAbstractAdapter() = default;

  // A value in [lo, hi].
  virtual std::uint64_t uniform(std::uint64_t lo, std::uint64_t hi) = 0;
  virtual std::uint64_t next() = 0;
};

}  // namespace Keldor
