// Per-visit cost of the hot kernels at a realistic hand count, once per vector
// target this processor supports and once for the scalar loops.
//
//   vector_kernels_bench [--benchmark_filter=regretMatching]

#include <benchmark/benchmark.h>
#include <hwy/highway.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "keldor/kernels/vector_kernels.h"

namespace Keldor {
namespace {

// 1000 hands and 4 actions give 4000 floats per node for every kernel below.
constexpr std::uint64_t HANDS = 1000;
constexpr std::uint64_t ACTIONS = 4;

struct Operands {
  std::vector<float> regrets;
  std::vector<float> instant;
  std::vector<float> strategy;
  std::vector<float> values;
  AlignedDynamicFixedArray<AlignedDynamicFixedArray<float>> childValues{ACTIONS};

  Operands() {
    // Fixed seeds give every target and the scalar loops the same inputs in each run.
    std::mt19937 generator(7);
    std::uniform_real_distribution<float> distribution(-1.0f, 1.0f);
    auto fill = [&](std::vector<float>& floats, std::uint64_t count) {
      floats.resize(count);
      for (float& value : floats) {
        value = distribution(generator);
      }
    };
    fill(regrets, ACTIONS * HANDS);
    fill(instant, ACTIONS * HANDS);
    fill(strategy, ACTIONS * HANDS);
    values.assign(HANDS, 0.0f);
    for (std::uint64_t a = 0; a < ACTIONS; ++a) {
      childValues[a].allocate(HANDS);
      for (float& value : childValues[a]) {
        value = distribution(generator);
      }
    }
  }
};

using KernelCall = void (*)(Operands&, bool useSimd);

void regretMatching(Operands& operands, bool useSimd) {
  (useSimd ? VectorKernels::regretMatching : ScalarKernels::regretMatching)(
      operands.strategy.data(), operands.regrets.data(), HANDS, ACTIONS);
}

// The update runs in place, so each timed call starts from the regrets the previous call left.
void regretUpdate(Operands& operands, bool useSimd) {
  (useSimd ? VectorKernels::regretUpdate : ScalarKernels::regretUpdate)(
      operands.regrets.data(), operands.instant.data(), ACTIONS * HANDS, 0.9f, 0.5f);
}

void weightedChildValueSum(Operands& operands, bool useSimd) {
  (useSimd ? VectorKernels::weightedChildValueSum : ScalarKernels::weightedChildValueSum)(
      operands.values.data(), operands.strategy.data(), operands.childValues.data(), ACTIONS,
      HANDS);
}

// Regret matching as training meets it: each visit reads another node's
// regrets, which were last touched a whole traversal earlier and are cold.
// The nodes together outgrow the last-level cache and are visited in a fixed
// shuffled order, as a tree walk reaches arena blocks.
void regretMatchingColdNodes(benchmark::State& state) {
  // 256 MiB split into nodes of 4000 floats (16000 bytes) gives 16777 nodes, about 268 MB of
  // regrets.
  constexpr std::uint64_t NODE_FLOATS = ACTIONS * HANDS;
  constexpr std::uint64_t NODES = (std::uint64_t{256} << 20) / (NODE_FLOATS * sizeof(float));
  const std::int64_t target = state.range(0);
  // Target 0 leaves Highway unrestricted and selects the scalar kernel below.
  if (target != 0) {
    hwy::SetSupportedTargetsForTest(target);
  }
  std::vector<float> regrets(NODES * NODE_FLOATS);
  std::mt19937 generator(11);
  std::uniform_real_distribution<float> distribution(-1.0f, 1.0f);
  for (float& regret : regrets) {
    regret = distribution(generator);
  }
  std::vector<std::uint64_t> order(NODES);
  for (std::uint64_t i = 0; i < NODES; ++i) {
    order[i] = i;
  }
  // The order is shuffled once, before timing, so every run visits the nodes in the same sequence.
  std::shuffle(order.begin(), order.end(), generator);
  std::vector<float> strategy(NODE_FLOATS);
  std::uint64_t visit = 0;
  for (auto _ : state) {
    // visit % NODES wraps only after all 16777 nodes have been visited, so a node is read again
    // only after every other node has been read.
    const float* nodeRegrets = regrets.data() + order[visit % NODES] * NODE_FLOATS;
    (target != 0 ? VectorKernels::regretMatching : ScalarKernels::regretMatching)(
        strategy.data(), nodeRegrets, HANDS, ACTIONS);
    // ClobberMemory makes the writes to strategy count as observable, so the kernel call cannot be
    // dropped as dead.
    benchmark::ClobberMemory();
    ++visit;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * NODE_FLOATS));
  // Passing 0 ends the restriction, so the next benchmark starts from every supported target.
  hwy::SetSupportedTargetsForTest(0);
}

// target 0 runs the scalar loops; any other value restricts Highway to it.
void runKernel(benchmark::State& state, std::int64_t target, KernelCall kernel) {
  const bool useSimd = target != 0;
  if (useSimd) {
    hwy::SetSupportedTargetsForTest(target);
  }
  // The operands are built after the target is restricted and before timing starts. Only the
  // kernel calls are timed.
  Operands operands;
  for (auto _ : state) {
    kernel(operands, useSimd);
    benchmark::ClobberMemory();
  }
  // Each call covers ACTIONS * HANDS = 4000 floats, so the items-per-second figure counts floats.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * ACTIONS * HANDS));
  hwy::SetSupportedTargetsForTest(0);
}

void registerBenchmarks() {
  struct Kernel {
    const char* name;
    KernelCall call;
  };
  const Kernel kernels[] = {{"regretMatching", regretMatching},
                            {"regretUpdate", regretUpdate},
                            {"weightedChildValueSum", weightedChildValueSum}};
  std::vector<std::int64_t> targets = hwy::SupportedAndGeneratedTargets();
  // 0 stands for the scalar loops. It goes last, so targets.front() stays a vector target.
  targets.push_back(0);
  for (const Kernel& kernel : kernels) {
    for (std::int64_t target : targets) {
      const std::string form = target == 0 ? "scalar loop" : hwy::TargetName(target);
      benchmark::RegisterBenchmark((std::string(kernel.name) + "/" + form).c_str(), runKernel,
                                   target, kernel.call);
    }
  }
  // The cold-node benchmark runs only the first listed vector target and the scalar loops, not
  // every target.
  benchmark::RegisterBenchmark("regretMatchingColdNodes", regretMatchingColdNodes)
      ->Arg(targets.front())
      ->Arg(0);
}

}  // namespace
}  // namespace Keldor

int main(int argc, char** argv) {
  Keldor::registerBenchmarks();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
