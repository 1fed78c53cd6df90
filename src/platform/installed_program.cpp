/*
 * Works out where the program is installed and whether a loaded file was swapped under its name,
 * from the Linux /proc views of the process. When a mapped or running file has been unlinked, the
 * kernel shows its name with " (deleted)" appended. A name carrying that suffix is checked against
 * device and inode numbers, so that a file really named so is not mistaken for a replaced one.
 */
#include "installed_program.h"

#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace keldor {

namespace {

constexpr std::string_view kReplaced = " (deleted)";

// Same device and inode as /proc/self/exe means `path` names the very image that is running.
bool is_running_image(const std::filesystem::path& path) {
  struct stat named {};
  struct stat running {};
  return ::stat(path.c_str(), &named) == 0 && ::stat("/proc/self/exe", &running) == 0 &&
         named.st_dev == running.st_dev && named.st_ino == running.st_ino;
}

struct MappedFile {
  std::string path;  // as the system reads it now; "" when not from a file
  ino_t inode = 0;
};

// Each line of /proc/self/maps reads "start-end perms offset device inode path". The first range
// holding `address` is taken, and an empty result comes back when none does.
MappedFile mapped_file(std::uintptr_t address) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    std::istringstream fields(line);
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    char dash = 0;
    std::string perms;
    std::string offset;
    std::string device;
    ino_t inode = 0;
    // Range bounds are hexadecimal and the inode decimal, hence the switch back to `std::dec`.
    fields >> std::hex >> start >> dash >> end >> perms >> offset >> device >> std::dec >> inode;
    if (address < start || address >= end) {
      continue;
    }
    MappedFile file{.path = {}, .inode = inode};
    // The rest of the line is the path, spaces and any " (deleted)" included. An anonymous mapping
    // leaves it empty.
    std::getline(fields >> std::ws, file.path);
    return file;
  }
  return {};
}

}  // namespace

std::filesystem::path installed_program(const std::filesystem::path& image_link) {
  const std::string& link = image_link.native();
  // For "/opt/k/bin/keldor (deleted)" that is not the running image, the result is
  // "/opt/k/bin/keldor".
  if (!link.ends_with(kReplaced) || is_running_image(image_link)) {
    return image_link;
  }
  return link.substr(0, link.size() - kReplaced.size());
}

InstalledFiles installed_files(const std::filesystem::path& program) {
  const auto folder = program.parent_path();
  // "/opt/k/bin/keldor" puts the engine at "/opt/k/lib/" plus kSharedFile, while "build/keldor"
  // puts it at "build/" plus kSharedFile.
  const auto engine_folder = folder.filename() == "bin" ? folder.parent_path() / "lib" : folder;
  return {{std::string(kProgramFile), program},
          {std::string(kSharedFile), engine_folder / std::string(kSharedFile)}};
}

bool replaced_since_loaded(const void* address) {
  const MappedFile file = mapped_file(reinterpret_cast<std::uintptr_t>(address));
  struct stat named {};
  // An inode that matches the mapping means the suffix is part of the file's real name.
  if (!file.path.ends_with(kReplaced) ||
      (::stat(file.path.c_str(), &named) == 0 && named.st_ino == file.inode)) {
    return false;  // not replaced, or really named so
  }
  // A file removed with nothing in its place leaves nothing else to load.
  std::error_code error;
  // True only when a regular file now sits under the name without the suffix.
  return std::filesystem::is_regular_file(file.path.substr(0, file.path.size() - kReplaced.size()),
                                          error);
}

}  // namespace keldor
