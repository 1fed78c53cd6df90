#include "keldor/memory/memory_report.h"

#include <atomic>
#include <iostream>
#include <sstream>

namespace Keldor::MemoryReport {
namespace {

struct Counters {
  std::atomic<std::uint64_t> actionNodeBytes{0};
  std::atomic<std::uint64_t> rangeBytes{0};
  std::atomic<std::uint64_t> evBytes{0};
  std::atomic<std::uint64_t> miscBytes{0};
  std::atomic<std::uint64_t> chanceNodeBytes{0};
  std::atomic<std::uint64_t> terminalNodeBytes{0};
};

constinit Counters counters;

void adjust(std::atomic<std::uint64_t>& counter, std::uint64_t oldBytes, std::uint64_t newBytes) {
  counter.fetch_sub(oldBytes, std::memory_order_relaxed);
  counter.fetch_add(newBytes, std::memory_order_relaxed);
}

std::uint64_t read(const std::atomic<std::uint64_t>& counter) {
  return counter.load(std::memory_order_relaxed);
}

void printLine(std::ostream& out, const char* label, std::uint64_t bytes) {
  out << label << static_cast<double>(bytes) / 1000 / 1000 << "MB\n";
}

}  // namespace

void countActionNode() {
  counters.actionNodeBytes.fetch_add(ACTION_NODE_BYTES, std::memory_order_relaxed);
}

void countChanceNode() {
  counters.chanceNodeBytes.fetch_add(CHANCE_NODE_BYTES, std::memory_order_relaxed);
}

void countTerminalNode() {
  counters.terminalNodeBytes.fetch_add(TERMINAL_NODE_BYTES, std::memory_order_relaxed);
}

void adjustRangeBytes(std::uint64_t oldBytes, std::uint64_t newBytes) {
  adjust(counters.rangeBytes, oldBytes, newBytes);
}

void adjustEvBytes(std::uint64_t oldBytes, std::uint64_t newBytes) {
  adjust(counters.evBytes, oldBytes, newBytes);
}

void adjustMiscBytes(std::uint64_t oldBytes, std::uint64_t newBytes) {
  adjust(counters.miscBytes, oldBytes, newBytes);
}

void reset() {
  for (auto* counter :
       {&counters.actionNodeBytes, &counters.rangeBytes, &counters.evBytes, &counters.miscBytes,
        &counters.chanceNodeBytes, &counters.terminalNodeBytes}) {
    counter->store(0, std::memory_order_relaxed);
  }
}

void print() {
  // Counters are read one at a time while nodes may still update them; the
  // report is formatted in a fresh stream so that its numbers always use the
  // default six-significant-digit format, then written in one piece.
  const std::uint64_t actionNode = read(counters.actionNodeBytes);
  const std::uint64_t range = read(counters.rangeBytes);
  const std::uint64_t ev = read(counters.evBytes);
  const std::uint64_t misc = read(counters.miscBytes);
  const std::uint64_t chanceNode = read(counters.chanceNodeBytes);
  const std::uint64_t terminalNode = read(counters.terminalNodeBytes);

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
