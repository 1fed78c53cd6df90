#include "build_identity.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <set>

#include "file_io.h"

namespace keldor {

namespace {

// The engine writes the same tag before its own identity.
constexpr std::size_t kTagLength = sizeof("keldor-build-identity:") - 1;
[[gnu::used]] const char kStamp[] = "keldor-build-identity:" KELDOR_BUILD_IDENTITY;

// The tag, read from the stamp itself so that the file holds it only there.
std::string_view tag() {
  return {kStamp, kTagLength};
}

// Far longer than any build's identity: a stamp whose NUL does not come within
// it is not one.
constexpr std::size_t kLongestIdentity = 256;

constexpr std::size_t kShownLength = 64;

// Collects the identities of the stamps in a file read a piece at a time.
class StampReader {
 public:
  void add(std::string_view piece) {
    pending_ += piece;
    std::size_t kept = pending_.size() > tag().size() ? pending_.size() - tag().size() + 1 : 0;
    for (std::size_t at = pending_.find(tag()); at != std::string::npos;
         at = pending_.find(tag(), at + 1)) {
      const std::size_t start = at + tag().size();
      const std::size_t end = pending_.find('\0', start);
      if (end == std::string::npos && pending_.size() - start <= kLongestIdentity) {
        kept = at;  // its end may come with the next piece
        break;
      }
      if (end == std::string::npos || end - start > kLongestIdentity) {
        unreadable_ = true;
      } else {
        identities_.insert(pending_.substr(start, end - start));
      }
    }
    pending_.erase(0, kept);
  }

  std::string identity() const {
    const bool cut_short = pending_.find(tag()) != std::string::npos;
    if (unreadable_ || cut_short || identities_.size() != 1) {
      return {};
    }
    return *identities_.begin();
  }

 private:
  std::string pending_;
  std::set<std::string> identities_;
  bool unreadable_ = false;
};

}  // namespace

std::string_view program_build_identity() {
  return kStamp + kTagLength;
}

std::string stamped_build_identity(int fd, std::uint64_t offset, std::uint64_t size) {
  StampReader stamps;
  std::array<unsigned char, 64 * 1024> piece{};
  for (std::uint64_t done = 0; done < size;) {
    const auto wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), size - done));
    const ssize_t length = read_at(fd, offset + done, piece.data(), wanted);
    if (length <= 0) {
      return {};
    }
    stamps.add({reinterpret_cast<const char*>(piece.data()), static_cast<std::size_t>(length)});
    done += static_cast<std::uint64_t>(length);
  }
  return stamps.identity();
}

std::string shown_build_identity(std::string_view identity) {
  std::string shown;
  for (const char c : identity.substr(0, kShownLength)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f) {
      shown += c;
    } else {
      std::array<char, 5> escaped{};
      std::snprintf(escaped.data(), escaped.size(), "\\x%02x", byte);
      shown += escaped.data();
    }
  }
  return identity.size() > kShownLength ? shown + "..." : shown;
}

}  // namespace keldor
