#pragma once
// Where the program is installed, as every copy of one install names it, so
// that they all take the same update lock and a restart finds the program.

#include <filesystem>

namespace keldor {

// The path the program is installed under, from where the running image's
// link (/proc/self/exe, or `image_link` as read from it) points. Once an
// install has replaced the file, the link reads "PATH (deleted)"; a program
// really named so is told apart by being the running image itself.
std::filesystem::path installed_program(const std::filesystem::path& image_link);

}  // namespace keldor
