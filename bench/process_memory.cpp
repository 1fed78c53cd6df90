/*
 * Reads this process's current and peak resident memory from /proc/self/status; both public
 * functions scan for one labelled line and turn its kibibyte count into bytes.
 */
#include "process_memory.h"

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace KeldorBench {
namespace {

// A "Name:   123 kB" line of /proc/self/status, in bytes.
std::uint64_t statusBytes(std::string_view name) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with(name)) {
      std::istringstream fields(line.substr(name.size()));
      std::uint64_t kibibytes = 0;
      fields >> kibibytes;
      // The kernel reports kibibytes, so "VmRSS:   4 kB" gives 4096 bytes.
      return kibibytes * 1024;
    }
  }
  // An unreadable file or absent label gives 0.
  return 0;
}

}  // namespace

std::uint64_t residentBytes() {
  return statusBytes("VmRSS:");
}

std::uint64_t peakResidentBytes() {
  return statusBytes("VmHWM:");
}

}  // namespace KeldorBench
