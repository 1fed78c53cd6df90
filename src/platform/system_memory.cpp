/*
 * Asks the kernel through sysinfo for total RAM in bytes, or 0 when that call fails.
 */
#include "system_memory.h"

#include <sys/sysinfo.h>

namespace keldor {

std::uint64_t total_physical_memory() {
  struct sysinfo info {};
  if (sysinfo(&info) != 0) {
    return 0;
  }
  // totalram counts blocks of mem_unit bytes, and it is widened before the multiply.
  return static_cast<std::uint64_t>(info.totalram) * info.mem_unit;
}

}  // namespace keldor
