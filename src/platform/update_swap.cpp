#include "update_swap.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <set>

#include "file_io.h"
#include "updater.h"

namespace keldor {

namespace {

// What the journal says. A swap is committed from the moment its journal
// holds "commit"; "undo" is written before a committed swap that cannot be
// finished is undone, so that an end during the undo is not taken forward.
constexpr std::string_view kCommit = "commit";
constexpr std::string_view kUndo = "undo";

// Held while a staged file is created and while a swap runs, so that the
// process's end waits for the swap and no install goes on after it.
struct InstallGate {
  std::mutex mutex;
  bool stopped = false;
};

InstallGate& install_gate() {
  static auto* gate = new InstallGate();  // never destroyed: threads may still ask
  return *gate;
}

std::filesystem::path with_suffix(const std::filesystem::path& path, std::string_view suffix) {
  return path.string() + std::string(suffix);
}

std::filesystem::path staged_path(const std::filesystem::path& target) {
  return with_suffix(target, ".update-new");
}

std::filesystem::path old_path(const std::filesystem::path& target) {
  return with_suffix(target, ".update-old");
}

std::filesystem::path journal_path(const InstalledFiles& installed) {
  return with_suffix(installed.begin()->second, ".update-journal");
}

bool present(const std::filesystem::path& path) {
  return ::access(path.c_str(), F_OK) == 0;
}

void remove_file(const std::filesystem::path& path) {
  ::unlink(path.c_str());
}

// Makes the names in the folders of the installed files durable.
bool sync_folders(const InstalledFiles& installed) {
  std::set<std::filesystem::path> folders;
  for (const auto& [name, target] : installed) {
    folders.insert(target.parent_path());
  }
  bool synced = true;
  for (const auto& folder : folders) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A file system that cannot sync a folder promises nothing more anyway.
    synced = fd >= 0 && (::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP) && synced;
    if (fd >= 0) {
      ::close(fd);
    }
  }
  return synced;
}

std::string read_journal(const std::filesystem::path& journal) {
  const int fd = ::open(journal.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return {};
  }
  std::array<unsigned char, 16> text{};
  const ssize_t length = read_at(fd, 0, text.data(), text.size());
  ::close(fd);
  return length > 0 ? std::string(text.begin(), text.begin() + length) : std::string();
}

// Replaces the journal in one rename, once its text is durable.
bool write_journal(const InstalledFiles& installed, std::string_view text) {
  const auto journal = journal_path(installed);
  const auto written = with_suffix(journal, ".tmp");
  const int fd = ::open(written.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    return false;
  }
  const bool durable = write_all(fd, text.data(), text.size()) && ::fsync(fd) == 0;
  ::close(fd);
  return durable && std::rename(written.c_str(), journal.c_str()) == 0 && sync_folders(installed);
}

void remove_journal(const InstalledFiles& installed) {
  const auto journal = journal_path(installed);
  remove_file(with_suffix(journal, ".tmp"));
  remove_file(journal);
  sync_folders(installed);
}

// Each staged file renamed over its target; one already renamed is skipped,
// so that a start can go on where an end stopped. The target that could not
// be replaced, or "".
std::filesystem::path take_forward(const InstalledFiles& installed,
                                   const InstallStepHook& after_step) {
  for (const auto& [name, target] : installed) {
    const auto staged = staged_path(target);
    if (present(staged) && std::rename(staged.c_str(), target.c_str()) != 0) {
      return target;
    }
    if (after_step) {
      after_step();
    }
  }
  if (!sync_folders(installed)) {
    return installed.begin()->second;
  }
  // Without the journal an old file's second name would be put back.
  for (const auto& [name, target] : installed) {
    remove_file(old_path(target));
  }
  sync_folders(installed);
  remove_journal(installed);
  return {};
}

// Staged files of earlier builds, which named them "keldor.update-" and six
// random letters and digits and left them behind when the process ended.
void remove_random_named_leftovers(const std::filesystem::path& target) {
  const std::string prefix = target.filename().string() + ".update-";
  std::error_code error;
  for (std::filesystem::directory_iterator entry(target.parent_path(), error), end;
       !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (name.size() == prefix.size() + 6 && name.rfind(prefix, 0) == 0 &&
        std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                    [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; })) {
      remove_file(entry->path());
    }
  }
}

// Each old file back under its own name (a no-op for one never replaced, its
// second name being a link to it), the staged files gone. False when an old
// file cannot be put back: the journal stays, for the next start to retry.
bool undo(const InstalledFiles& installed) {
  for (const auto& [name, target] : installed) {
    const auto old = old_path(target);
    if (present(old) && std::rename(old.c_str(), target.c_str()) != 0) {
      return false;
    }
    remove_file(old);
    remove_file(staged_path(target));
  }
  if (!sync_folders(installed)) {
    return false;
  }
  remove_journal(installed);
  return true;
}

// A committed swap is taken forward, and undone only when that fails; any
// other state is undone. The target that could not be replaced, or "".
std::filesystem::path settle(const InstalledFiles& installed, const InstallStepHook& after_step) {
  std::filesystem::path failed;
  if (read_journal(journal_path(installed)) == kCommit) {
    failed = take_forward(installed, after_step);
    if (!failed.empty() && write_journal(installed, kUndo)) {
      undo(installed);
    }
  } else {
    undo(installed);
  }
  for (const auto& [name, target] : installed) {
    remove_random_named_leftovers(target);
  }
  return failed;
}

bool can_install(const InstalledFiles& installed) {
  if (installed.empty()) {
    return false;
  }
  for (const auto& [name, target] : installed) {
    if (!target.is_absolute()) {
      return false;
    }
  }
  return true;
}

}  // namespace

int create_staged_update(const std::filesystem::path& target) {
  const std::lock_guard lock(install_gate().mutex);
  if (install_gate().stopped) {
    return -1;
  }
  return ::open(staged_path(target).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
}

void swap_in_staged_updates(const InstalledFiles& installed, const InstallStepHook& after_step) {
  const std::lock_guard lock(install_gate().mutex);
  if (install_gate().stopped) {
    undo(installed);
    throw UpdateError("the program is ending; the update was not installed");
  }
  // The old files' second names make the swap undoable; they and the staged
  // files must be on disk before the journal says the swap has begun.
  for (const auto& [name, target] : installed) {
    const auto old = old_path(target);
    remove_file(old);
    if (::link(target.c_str(), old.c_str()) != 0) {
      undo(installed);
      throw UpdateError("cannot replace " + target.string() + "; the program was left as it was");
    }
  }
  if (!sync_folders(installed) || !write_journal(installed, kCommit)) {
    // No file has been replaced yet: without the journal, undoing is safe
    // whenever it is cut off.
    remove_journal(installed);
    undo(installed);
    throw UpdateError("cannot write next to " + journal_path(installed).string() +
                      "; the program was left as it was");
  }
  if (after_step) {
    after_step();
  }
  const auto failed = settle(installed, after_step);
  if (!failed.empty()) {
    throw UpdateError("cannot replace " + failed.string() + "; the program was left as it was");
  }
}

bool finish_update_install(const InstalledFiles& installed) {
  if (!can_install(installed)) {
    return false;
  }
  const std::lock_guard lock(install_gate().mutex);
  const bool journal = present(journal_path(installed));
  settle(installed, {});
  return journal && !present(journal_path(installed));
}

void stop_update_installs(const InstalledFiles& installed) {
  const std::lock_guard lock(install_gate().mutex);
  install_gate().stopped = true;
  if (can_install(installed)) {
    settle(installed, {});
  }
}

}  // namespace keldor
