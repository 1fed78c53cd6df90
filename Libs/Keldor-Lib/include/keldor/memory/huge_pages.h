#pragma once
// Huge pages for the engine's large blocks. A page's first touch costs far
// more than its later ones (on a virtual machine, one exit per page), and
// large blocks are read in orders no page-table cache follows; on 2 MiB pages
// there are 512 times fewer of both.

#include <cstddef>
#include <cstdint>

#include <sys/mman.h>

namespace Keldor {

// Asks for huge pages over the whole 2 MiB pages inside `block`. Best effort:
// where the system refuses, the block stays on ordinary pages.
inline void adviseHugePages(void* block, std::size_t bytes) {
  constexpr std::size_t HUGE_PAGE = std::size_t{2} << 20;
  const std::size_t misalignment = reinterpret_cast<std::uintptr_t>(block) & (HUGE_PAGE - 1);
  const std::size_t skip = misalignment == 0 ? 0 : HUGE_PAGE - misalignment;
  if (bytes > skip + HUGE_PAGE) {
    const std::size_t length = (bytes - skip) & ~(HUGE_PAGE - 1);
    madvise(static_cast<char*>(block) + skip, length, MADV_HUGEPAGE);
  }
}

}  // namespace Keldor
