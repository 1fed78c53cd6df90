#include "platform_memory.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iostream>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include <tbb/parallel_for.h>

#include "keldor/memory/huge_pages.h"
#include "keldor/memory/memory_limits.h"

namespace Keldor::PlatformMemory {
namespace {

constexpr std::uint64_t MIB = 1024 * 1024;
constexpr std::uint64_t WORKING_SET_MINIMUM_HEADROOM = 50 * MIB;
constexpr std::uint64_t WORKING_SET_MAXIMUM_HEADROOM = 100 * MIB;

constexpr std::uint64_t SMALL_PAGE_BYTES = 4096;

LockFunction currentLockFunction = &::mlock;

std::uint64_t pageRounded(std::uint64_t bytes) {
  return (bytes + SMALL_PAGE_BYTES - 1) / SMALL_PAGE_BYTES * SMALL_PAGE_BYTES;
}

// Writes a zero (what a fresh page holds) to every page of the block, spread
// over the workers.
void touchEveryPage(void* block, std::uint64_t bytes) {
  volatile char* const pages = static_cast<char*>(block);
  tbb::parallel_for(std::uint64_t{0}, pageRounded(bytes) / SMALL_PAGE_BYTES,
                    [pages](std::uint64_t page) { pages[page * SMALL_PAGE_BYTES] = 0; });
}

// Reads a "Name:   123 kB" line of a /proc file, in bytes.
std::optional<std::uint64_t> readKibField(const char* path, std::string_view name) {
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    if (line.starts_with(name)) {
      std::istringstream fields(line.substr(name.size()));
      std::uint64_t kib = 0;
      if (fields >> kib) {
        return kib * 1024;
      }
      return std::nullopt;
    }
  }
  return std::nullopt;
}

[[noreturn]] void failCommit(std::uint64_t bytes, int error) {
  std::cerr << "VirtualAlloc failed for " << bytes
            << " bytes, GetLastError()=" << static_cast<unsigned>(error) << "\n";
  throw std::bad_alloc();
}

// Sets the soft lock limit to `maximum`, capped by the hard limit and never
// lowered. Succeeds when the resulting limit covers `minimum`; beyond the hard
// limit only a privileged process may go, hence EPERM otherwise.
int raiseLockLimit(std::uint64_t minimum, std::uint64_t maximum) {
  rlimit limit{};
  if (getrlimit(RLIMIT_MEMLOCK, &limit) != 0) {
    return errno;
  }
  const rlim_t wanted = std::min<rlim_t>(maximum, limit.rlim_max);
  if (wanted > limit.rlim_cur) {
    limit.rlim_cur = wanted;
    if (setrlimit(RLIMIT_MEMLOCK, &limit) != 0) {
      return errno;
    }
  }
  return limit.rlim_cur >= minimum ? 0 : EPERM;
}

}  // namespace

void* commit(std::uint64_t bytes) {
  const std::optional<std::uint64_t> available = readKibField("/proc/meminfo", "MemAvailable:");
  if (available && bytes > *available) {
    failCommit(bytes, ENOMEM);
  }
  void* const block =
      mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) {
    failCommit(bytes, errno);
  }
  // Every worker touches its share now, where a first iteration would touch
  // the pages one at a time as training reaches them.
  adviseHugePages(block, bytes);
  touchEveryPage(block, bytes);
  return block;
}

void decommit(void* block, std::uint64_t bytes) noexcept {
  munmap(block, bytes);
}

void updateWorkingSet() {
  // The private writable mappings (VmData) are the closest figure to the
  // commit charge, and like it they already include the block just mapped.
  const std::optional<std::uint64_t> committed = readKibField("/proc/self/status", "VmData:");
  if (!committed) {
    std::cerr << "Failed to get memory info\n";
    return;
  }
  const int error = raiseLockLimit(*committed + WORKING_SET_MINIMUM_HEADROOM,
                                   *committed + WORKING_SET_MAXIMUM_HEADROOM);
  if (error == 0) {
    std::cout << "Working set updated successfully\n";
  } else {
    std::cout << "Failed to set working set size: Error " << static_cast<unsigned>(error) << "\n";
  }
}

int lock(void* block, std::uint64_t bytes) {
  return currentLockFunction(block, bytes) == 0 ? 0 : errno;
}

bool isLockLimitError(int error) {
  return error == EPERM || error == ENOMEM;
}

LockFunction exchangeLockFunction(LockFunction lockFunction) {
  return std::exchange(currentLockFunction, lockFunction);
}

}  // namespace Keldor::PlatformMemory

namespace Keldor {

std::uint64_t physicalMemoryBytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  return pages > 0 && pageSize > 0
             ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize)
             : 0;
}

std::uint64_t availableMemoryBytes() {
  return PlatformMemory::readKibField("/proc/meminfo", "MemAvailable:")
      .value_or(physicalMemoryBytes());
}

}  // namespace Keldor
