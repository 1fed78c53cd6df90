/*
 * Wraps `pread` and `write` in loops that retry after EINTR and resume after a short transfer,
 * until all bytes are moved, the file ends or an error is hit.
 */
#include "file_io.h"

#include <unistd.h>

#include <cerrno>

namespace keldor {

ssize_t read_at(int fd, std::uint64_t offset, unsigned char* data, std::size_t length) {
  std::size_t done = 0;
  while (done < length) {
    // `pread` leaves the descriptor's position unmoved, so reading at `offset + done` resumes
    // exactly where the last piece ended.
    const ssize_t got = ::pread(fd, data + done, length - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      return -1;
    }
    // Zero means end of file: the count so far is returned, which may be less than `length`.
    if (got == 0) {
      break;
    }
    done += static_cast<std::size_t>(got);
  }
  return static_cast<ssize_t>(done);
}

bool write_all(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(fd, data, length);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    // A write of zero bytes counts as failure, so the loop cannot spin without progress.
    if (written <= 0) {
      return false;
    }
    data += written;
    length -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace keldor
