#pragma once
// Where the program is installed, as every copy of one install names it, so
// that they all take the same update lock and a restart finds the program.

#include <filesystem>

#include "update_swap.h"

namespace keldor {

// The path the program is installed under, from where the running image's
// link (/proc/self/exe, or `image_link` as read from it) points. Once an
// install has replaced the file, the link reads "PATH (deleted)"; a program
// really named so is told apart by being the running image itself.
std::filesystem::path installed_program(const std::filesystem::path& image_link);

// The files an install of `program` replaces and a start settles: the program
// and its engine in its own folders, lib/ beside bin/ (or, in a build folder,
// the program's own), whatever folder the loader was told to take the engine
// from.
InstalledFiles installed_files(const std::filesystem::path& program);

// Whether the file this process mapped at `address` (a function of the
// program or of a library) has been replaced by another under its name since
// it was loaded. A copy started between an install's renames loads one new and
// one old file, and finds the lock free once the install is over: only this
// tells it that the pair it runs is mixed.
bool replaced_since_loaded(const void* address);

}  // namespace keldor
