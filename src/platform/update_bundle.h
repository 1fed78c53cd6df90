#pragma once
// An update's artifact: a tar archive holding every file the program loads,
// by file name ("keldor", "libkeldor.so"). Installing it replaces all of them
// or, when any step fails, none. The archive is read from its file a piece at
// a time: however large it is, little of it is ever in memory.

#include <cstdint>
#include <map>
#include <string>

#include "update_swap.h"

namespace keldor {

// Where one file's bytes lie in the archive.
struct BundleEntry {
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
};

// The regular files of the tar archive in the file `archive` by name (a
// leading "./" dropped); throws UpdateError on an archive that is malformed or
// holds anything but those.
std::map<std::string, BundleEntry> read_update_bundle(int archive);

// Writes every file beside the one it replaces, durably, then swaps them all
// in, or none (see update_swap.h). Throws UpdateError, before any step, unless
// the archive holds exactly the names of `installed`, all stamped with one
// build identity (build_identity.h).
void install_update_bundle(int archive, const InstalledFiles& installed,
                           const InstallStepHook& before_step = {});

}  // namespace keldor
