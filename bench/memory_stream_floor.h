#pragma once
// The memory-bandwidth floor of one training iteration: an iteration has to
// read and write every regret and strategy-sum float of the tree at least
// once, so no iteration can be faster than one plain read+write pass over a
// buffer of the same size on the same threads.

#include <cstdint>

namespace KeldorBench {

// Seconds of the fastest of a few read+write passes over `bytes` bytes, run
// on as many threads as the current task-scheduler limit allows. The buffer
// is touched once before timing so page faults are not counted.
double readWritePassSeconds(std::uint64_t bytes);

}  // namespace KeldorBench
