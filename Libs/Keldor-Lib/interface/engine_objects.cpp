// The objects a host keeps for the life of the process, and the range text.
// None of these has a failure handler: a failure here is fatal to the host,
// and being noexcept the functions end the process instead of letting an
// exception cross the C boundary.
// NOLINTBEGIN(bugprone-unhandled-exception-at-new)

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "keldor/evaluator/two_plus_two_adapter.h"
#include "keldor/interface/xoroshiro128_plus.h"
#include "keldor/solver/post_flop_gto_solver.h"
#include "keldor_engine.h"

using namespace Keldor;

Xoroshiro128Plus* engine_xoroshiro128_plus_new() noexcept {
  return Xoroshiro128Plus::newFromClock();
}

void engine_xoroshiro128_plus_delete(Xoroshiro128Plus* prng) noexcept {
  delete prng;
}

TwoPlusTwoAdapter* engine_two_plus_two_adapter_new() noexcept {
  return new TwoPlusTwoAdapter();
}

void engine_two_plus_two_adapter_delete(TwoPlusTwoAdapter* evaluator) noexcept {
  delete evaluator;
}

PostFlopGTOSolver* engine_solver_new(HandEvaluatorAbstractAdapter* evaluator,
                                     PRNGAbstractAdapter* prng) noexcept {
  if (evaluator == nullptr || prng == nullptr) {
    return nullptr;
  }
  return new PostFlopGTOSolver(evaluator, prng);
}

char* engine_range_to_string(const uint8_t* bytes, uint64_t count) noexcept {
  // A value that names no hand class is left out: the text has nothing to say
  // of it, and failing here would end the host.
  std::vector<IsoHand> isoHands;
  std::copy_if(bytes, bytes + count, std::back_inserter(isoHands),
               [](std::uint8_t value) { return value < _NUM_OF_HANDS; });
  const std::string text = rangeToString(isoHands);
  char* copy = new char[text.size() + 1];
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// NOLINTEND(bugprone-unhandled-exception-at-new)

void engine_free_string(char* text) noexcept {
  delete[] text;
}
