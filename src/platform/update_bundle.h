#pragma once
// An update's artifact: a tar archive holding every file the program loads,
// by file name ("keldor", "libkeldor.so"). Installing it replaces all of them
// or, when any step fails, none.

#include <filesystem>
#include <map>
#include <span>
#include <string>

namespace keldor {

// File name in the archive → where that file lives on this machine.
using InstalledFiles = std::map<std::string, std::filesystem::path>;

// The regular files of a tar archive by name (a leading "./" dropped); throws
// UpdateError on an archive that is malformed or holds anything but those.
std::map<std::string, std::string> read_update_bundle(std::span<const unsigned char> archive);

// Writes every file beside the one it replaces, then swaps them in; a failure
// on the way puts back what was already swapped. Throws UpdateError unless the
// archive holds exactly the names of `installed`.
void install_update_bundle(std::span<const unsigned char> archive, const InstalledFiles& installed);

}  // namespace keldor
