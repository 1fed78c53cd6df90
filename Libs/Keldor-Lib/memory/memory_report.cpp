#include "keldor/memory/memory_report.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <iostream>
#include <sstream>

namespace Keldor::MemoryReport {
namespace {

enum Counter : std::size_t {
  ACTION_NODE,
  RANGE,
  EV,
  MISC,
  CHANCE_NODE,
  TERMINAL_NODE,
  COUNTER_COUNT
};

// Tree-building tasks on every thread update the counters once per node, so
// one shared set of six would keep its cache line bouncing between cores.
// Instead each thread updates its own shard (threads beyond SHARD_COUNT share
// shards, which stays correct, only slower) and a read sums the shards. A
// shard may wrap below zero when a thread subtracts bytes another thread
// added; the sum is exact modulo 2^64 all the same. 128-byte alignment keeps
// the adjacent-line prefetcher from pairing two shards.
constexpr std::size_t SHARD_COUNT = 64;

struct alignas(128) Shard {
  std::array<std::atomic<std::uint64_t>, COUNTER_COUNT> bytes{};
};

constinit std::array<Shard, SHARD_COUNT> shards{};
constinit std::atomic<std::size_t> nextShard{0};

Shard& ownShard() {
  thread_local Shard& shard =
      shards[nextShard.fetch_add(1, std::memory_order_relaxed) % SHARD_COUNT];
  return shard;
}

void add(Counter counter, std::uint64_t bytes) {
  ownShard().bytes[counter].fetch_add(bytes, std::memory_order_relaxed);
}

void adjust(Counter counter, std::uint64_t oldBytes, std::uint64_t newBytes) {
  std::atomic<std::uint64_t>& cell = ownShard().bytes[counter];
  cell.fetch_sub(oldBytes, std::memory_order_relaxed);
  cell.fetch_add(newBytes, std::memory_order_relaxed);
}

std::uint64_t read(Counter counter) {
  std::uint64_t total = 0;
  for (const Shard& shard : shards) {
    total += shard.bytes[counter].load(std::memory_order_relaxed);
  }
  return total;
}

void printLine(std::ostream& out, const char* label, std::uint64_t bytes) {
  out << label << static_cast<double>(bytes) / 1000 / 1000 << "MB\n";
}

}  // namespace

void countActionNode() {
  add(ACTION_NODE, ACTION_NODE_BYTES);
}

void countChanceNode() {
  add(CHANCE_NODE, CHANCE_NODE_BYTES);
}

void countTerminalNode() {
  add(TERMINAL_NODE, TERMINAL_NODE_BYTES);
}

void adjustRangeBytes(std::uint64_t oldBytes, std::uint64_t newBytes) {
  adjust(RANGE, oldBytes, newBytes);
}

void adjustEvBytes(std::uint64_t oldBytes, std::uint64_t newBytes) {
  adjust(EV, oldBytes, newBytes);
}

void adjustMiscBytes(std::uint64_t oldBytes, std::uint64_t newBytes) {
  adjust(MISC, oldBytes, newBytes);
}

void reset() {
  for (Shard& shard : shards) {
    for (std::atomic<std::uint64_t>& cell : shard.bytes) {
      cell.store(0, std::memory_order_relaxed);
    }
  }
}

void print() {
  // Counters are read one at a time while nodes may still update them; the
  // report is formatted in a fresh stream so that its numbers always use the
  // default six-significant-digit format, then written in one piece.
  const std::uint64_t actionNode = read(ACTION_NODE);
  const std::uint64_t range = read(RANGE);
  const std::uint64_t ev = read(EV);
  const std::uint64_t misc = read(MISC);
  const std::uint64_t chanceNode = read(CHANCE_NODE);
  const std::uint64_t terminalNode = read(TERMINAL_NODE);

  std::ostringstream report;
  printLine(report, "PostFlopPlayerActionNode: ", actionNode);
  printLine(report, "PostFlopPlayerActionNode - Range: ", range);
  printLine(report, "PostFlopPlayerActionNode - EVs: ", ev);
  printLine(report, "PostFlopPlayerActionNode - Miscelaneous: ", misc);
  printLine(report, "ChanceNode: ", chanceNode);
  printLine(report, "TerminalNode: ", terminalNode);
  printLine(report, "Game Tree Size: ", actionNode + range + misc + chanceNode + terminalNode);
  std::cout << report.str();
}

}  // namespace Keldor::MemoryReport
