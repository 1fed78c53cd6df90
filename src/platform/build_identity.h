#pragma once
// The program and its engine each carry their build identity in the file as a
// stamp: a tag, the identity and a NUL. An install reads it from an update's
// files without running either, and refuses a pair of two builds.

#include <cstdint>
#include <string>
#include <string_view>

namespace keldor {

// This program's identity, as its stamp holds it: "4.0.0+1f2e3d4c5b6a".
std::string_view program_build_identity();

// The identity the stamps in `size` bytes from `offset` of `fd` name; "" when
// there is none, they name more than one, or the bytes cannot be read.
std::string stamped_build_identity(int fd, std::uint64_t offset, std::uint64_t size);

// An identity as it may be shown to the user, whatever a doctored file holds:
// cut to a few dozen characters, every byte outside printable ASCII escaped.
std::string shown_build_identity(std::string_view identity);

}  // namespace keldor
