#include "installed_program.h"

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace keldor {

namespace {

constexpr std::string_view kReplaced = " (deleted)";

bool is_running_image(const std::filesystem::path& path) {
  struct stat named {};
  struct stat running {};
  return ::stat(path.c_str(), &named) == 0 && ::stat("/proc/self/exe", &running) == 0 &&
         named.st_dev == running.st_dev && named.st_ino == running.st_ino;
}

}  // namespace

std::filesystem::path installed_program(const std::filesystem::path& image_link) {
  const std::string& link = image_link.native();
  if (!link.ends_with(kReplaced) || is_running_image(image_link)) {
    return image_link;
  }
  return link.substr(0, link.size() - kReplaced.size());
}

}  // namespace keldor
