#pragma once
// Process-wide byte counters of the game tree, updated atomically by the tree
// nodes from any thread and printed when a solve ends. The expected-value
// buffers are counted apart and left out of the tree size, since they are
// display data created only by the final pass.

#include <cstdint>

namespace Keldor::MemoryReport {

// Record sizes of one node of each kind; the facade's tree-size estimate uses
// the same figures.
inline constexpr std::uint64_t ACTION_NODE_BYTES = 136;
inline constexpr std::uint64_t CHANCE_NODE_BYTES = 440;
inline constexpr std::uint64_t TERMINAL_NODE_BYTES = 8;

void countActionNode();
void countChanceNode();
void countTerminalNode();

// Each subtracts `oldBytes`, then adds `newBytes`.
void adjustRangeBytes(std::uint64_t oldBytes, std::uint64_t newBytes);
void adjustEvBytes(std::uint64_t oldBytes, std::uint64_t newBytes);
void adjustMiscBytes(std::uint64_t oldBytes, std::uint64_t newBytes);

// Sets every counter to 0.
void reset();

// Writes the seven report lines, in decimal megabytes, to standard output.
void print();

}  // namespace Keldor::MemoryReport
