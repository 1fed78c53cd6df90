#pragma once
// The operating-system services behind the locked arena: committing a block,
// widening the process's lock limit, and pinning the block in physical memory.
// Private to the memory area.

#include <cstddef>
#include <cstdint>

namespace Keldor::PlatformMemory {

// Returns `bytes` of zeroed, pre-faulted read-write memory. When the request
// exceeds the memory the system reports available, or the mapping fails,
// prints "VirtualAlloc failed for ..." to standard error and throws
// std::bad_alloc; an over-large request is refused up front so that the
// kernel's out-of-memory killer never has to end the process.
void* commit(std::uint64_t bytes);

void decommit(void* block, std::uint64_t bytes) noexcept;

// Raises the soft lock limit towards the hard limit so that the process's
// committed memory plus 50 MiB (at least) to 100 MiB (at most) may be pinned,
// and prints the outcome. A failure is only reported: the pin decides.
void updateWorkingSet();

// Pins the block; returns 0 or the error code.
int lock(void* block, std::uint64_t bytes);

// True when a pin was refused only because of the process's lock limit.
bool isLockLimitError(int error);

// The function that pins memory (mlock unless replaced); returns the previous
// one. Lets tests make the pin fail the way an ordinary user's lock limit does.
using LockFunction = int (*)(const void*, std::size_t);
LockFunction exchangeLockFunction(LockFunction lockFunction);

}  // namespace Keldor::PlatformMemory
