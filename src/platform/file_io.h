#pragma once
// Whole reads and writes on a file descriptor: a call that a signal interrupts
// or the kernel cuts short goes on where it stopped.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace keldor {

// Reads up to `length` bytes at `offset`, fewer only where the file ends;
// -1 when the file cannot be read.
ssize_t read_at(int fd, std::uint64_t offset, unsigned char* data, std::size_t length);

// Writes all `length` bytes at the descriptor's position; false when they
// cannot all be written.
bool write_all(int fd, const char* data, std::size_t length);

}  // namespace keldor
