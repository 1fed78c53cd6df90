/*
 * Times a parallel scale-and-shift pass over a float buffer sized from a byte count, giving a
 * lower bound for one training iteration's memory traffic.
 */
#include "memory_stream_floor.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <vector>

namespace KeldorBench {
namespace {

constexpr int TIMED_PASSES = 5;
// Grain size of the blocked range. Ranges of 65,536 floats or fewer are not split further, so task
// overhead stays small next to the memory traffic.
constexpr std::size_t CHUNK_FLOATS = 1 << 16;

// The same shape as a regret update: every float is read, scaled, shifted and
// written back.
void readWritePass(std::vector<float>& buffer) {
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, buffer.size(), CHUNK_FLOATS),
                    [&](const tbb::blocked_range<std::size_t>& range) {
                      float* data = buffer.data();
                      for (std::size_t i = range.begin(); i != range.end(); ++i) {
                        data[i] = data[i] * 0.5F + 1.0F;
                      }
                    });
}

}  // namespace

double readWritePassSeconds(std::uint64_t bytes) {
  // The size rounds down to whole floats, and is kept at least one float so a request under four
  // bytes still times a pass.
  std::vector<float> buffer(std::max<std::uint64_t>(bytes / sizeof(float), 1));
  readWritePass(buffer);
  double best = std::numeric_limits<double>::infinity();
  for (int pass = 0; pass < TIMED_PASSES; ++pass) {
    const auto start = std::chrono::steady_clock::now();
    readWritePass(buffer);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    // Keeping the minimum rather than the mean keeps scheduling noise out of the floor.
    best = std::min(best, elapsed.count());
  }
  return best;
}

}  // namespace KeldorBench
