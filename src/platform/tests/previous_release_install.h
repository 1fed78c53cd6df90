#pragma once
// The previous release's install, step by step as it changed the disk: it
// named its journal and its one lock after the program
// ("keldor.update-journal", "keldor.update-lock") and otherwise went as this
// release does. For the tests of what this release makes of one that was cut
// off, or that still runs.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "update_swap.h"

namespace keldor {

// Its steps: the lock taken (1); for the program and then the engine, the
// staged file created (2, 4) and filled (3, 5); the old files' second names
// (6, 7); the journal written (8) and renamed into place, which commits the
// swap (9); the new files renamed into place (10, 11); the second names
// removed (12, 13); the journal removed (14) and the lock given up (15).
inline constexpr int kPreviousReleaseCommitStep = 9;
inline constexpr int kPreviousReleaseSteps = 15;

// Installs `new_files` (file name → bytes) over `installed` as the previous
// release did, asking `before_step` before each step; an answer other than 0
// ends the install there as a kill would: what it made stays, its lock file
// too, held by no one.
inline void previous_release_install(const InstalledFiles& installed,
                                     const std::map<std::string, std::string>& new_files,
                                     const std::function<int()>& before_step) {
  const auto with = [](const std::filesystem::path& path, const char* suffix) {
    return std::filesystem::path(path.string() + suffix);
  };
  const auto lock = with(installed.at("keldor"), ".update-lock");
  const auto journal = with(installed.at("keldor"), ".update-journal");
  int fd = -1;
  // A step whose files another program took away meanwhile does nothing: the
  // tests judge what that program made of the folder.
  std::error_code error;
  std::vector<std::function<void()>> steps = {[&] {
    fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ::flock(fd, LOCK_EX);
  }};
  for (const auto& [name, target] : installed) {
    const auto staged = with(target, ".update-new");
    steps.emplace_back([staged] { std::ofstream(staged, std::ios::binary); });
    steps.emplace_back([&, staged, &bytes = new_files.at(name)] {
      std::ofstream(staged, std::ios::binary) << bytes;
      std::filesystem::permissions(staged, std::filesystem::perms(0755), error);
    });
  }
  for (const auto& [name, target] : installed) {
    steps.emplace_back([&, target = target] {
      std::filesystem::create_hard_link(target, with(target, ".update-old"), error);
    });
  }
  steps.emplace_back([&] { std::ofstream(with(journal, ".tmp")) << "commit"; });
  steps.emplace_back([&] { std::filesystem::rename(with(journal, ".tmp"), journal, error); });
  for (const auto& [name, target] : installed) {
    steps.emplace_back([&, target = target] {
      std::filesystem::rename(with(target, ".update-new"), target, error);
    });
  }
  for (const auto& [name, target] : installed) {
    steps.emplace_back(
        [&, target = target] { std::filesystem::remove(with(target, ".update-old"), error); });
  }
  steps.emplace_back([&] { std::filesystem::remove(journal, error); });
  steps.emplace_back([&] {
    ::unlink(lock.c_str());
    ::close(std::exchange(fd, -1));
  });
  for (const auto& step : steps) {
    if (before_step && before_step() != 0) {
      break;
    }
    step();
  }
  if (fd >= 0) {
    ::close(fd);
  }
}

}  // namespace keldor
