#include "update_swap.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "file_io.h"
#include "updater.h"

namespace keldor {

namespace {

// What the journal says. A swap is committed from the moment its journal
// holds "commit"; "undo" is written before a committed swap that cannot be
// finished is undone, so that an end during the undo is not taken forward.
constexpr std::string_view kCommit = "commit";
constexpr std::string_view kUndo = "undo";

// The folder's locks an install or a settling holds, each with its name, in
// the order taken.
using HeldLocks = std::vector<std::pair<std::filesystem::path, int>>;

// Held while a staged file is created and while a swap or a settling runs, so
// that the process's end waits for the swap and no install goes on after it.
struct InstallGate {
  std::mutex mutex;
  bool stopped = false;
  // The folder's locks while this process installs, or none.
  HeldLocks held;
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

// Named after the engine, the one installed file that every copy of the
// program shares, however the copy is named or linked: two copies of one
// install never swap the engine under each other.
const std::filesystem::path& shared_file(const InstalledFiles& installed) {
  return installed.at(std::string(kSharedFile));
}

std::filesystem::path journal_path(const InstalledFiles& installed) {
  return with_suffix(shared_file(installed), ".update-journal");
}

std::filesystem::path lock_path(const InstalledFiles& installed) {
  return with_suffix(shared_file(installed), ".update-lock");
}

// The previous release named its journal and its lock after the program
// ("keldor.update-journal", "keldor.update-lock" beside it), and took no other
// lock: an install it began, or still runs, is settled or waited for under
// those names; "" when the files name no program.
std::filesystem::path previous_release_path(const InstalledFiles& installed,
                                            std::string_view suffix) {
  const auto program = installed.find(std::string(kProgramFile));
  return program == installed.end() ? std::filesystem::path()
                                    : with_suffix(program->second, suffix);
}

// The journals an install may have left, the previous release's first: its
// install is settled before any of this release's.
std::vector<std::filesystem::path> journal_paths(const InstalledFiles& installed) {
  std::vector<std::filesystem::path> journals;
  if (const auto previous = previous_release_path(installed, ".update-journal");
      !previous.empty()) {
    journals.push_back(previous);
  }
  journals.push_back(journal_path(installed));
  return journals;
}

// What a name holds, the name itself and not what a link there points to.
struct Entry {
  bool exists = false;
  bool regular = false;
  dev_t device = 0;
  ino_t inode = 0;

  bool is(const Entry& other) const {
    return exists && other.exists && device == other.device && inode == other.inode;
  }
};

Entry entry_at(const std::filesystem::path& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) {
    return {errno != ENOENT};  // a name that cannot be looked at may still be there
  }
  return {true, S_ISREG(status.st_mode), status.st_dev, status.st_ino};
}

// Removes whatever `path` names, a folder with all it holds, without
// following a link or opening what is there; true when the name is gone.
bool remove_entry(const std::filesystem::path& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) {
    return errno == ENOENT;
  }
  if (!S_ISDIR(status.st_mode)) {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
  }
  std::error_code error;
  std::filesystem::remove_all(path, error);  // removes links inside as links
  errno = error.value();
  return !error;
}

// The folders of the installed files, each once.
std::set<std::filesystem::path> install_folders(const InstalledFiles& installed) {
  std::set<std::filesystem::path> folders;
  for (const auto& [name, target] : installed) {
    folders.insert(target.parent_path());
  }
  return folders;
}

// Makes the names in `folder` durable.
bool sync_folder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A file system that cannot sync a folder promises nothing more anyway.
  const bool synced = fd >= 0 && (::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP);
  const int error = errno;
  if (fd >= 0) {
    ::close(fd);
  }
  errno = error;
  return synced;
}

// The lock on the folder's lock file, or -1 with errno set (EWOULDBLOCK when
// another process holds it). The file is removed while still held when the
// lock is given up, so a lock taken on a name that has just been given up is
// let go and taken afresh.
int take_folder_lock(const std::filesystem::path& path) {
  constexpr int kAttempts = 4;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const int fd =
        ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    struct stat opened {};
    if (fd < 0 && errno != ELOOP && errno != EISDIR && errno != ENXIO) {
      return -1;
    }
    if (fd < 0 || ::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
      // A link, a FIFO, a socket or a folder, which no copy would lock.
      if (fd >= 0) {
        ::close(fd);
      }
      if (!remove_entry(path)) {
        return -1;
      }
      continue;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(fd);
      errno = error;
      return -1;
    }
    const Entry named = entry_at(path);
    if (named.regular && named.device == opened.st_dev && named.inode == opened.st_ino) {
      return fd;
    }
    ::close(fd);
  }
  errno = EWOULDBLOCK;  // other processes keep taking and giving it up
  return -1;
}

void give_up_folder_lock(const std::filesystem::path& path, int fd) {
  ::unlink(path.c_str());
  ::close(fd);
}

void give_up_folder_locks(HeldLocks& held) {
  while (!held.empty()) {
    give_up_folder_lock(held.back().first, held.back().second);
    held.pop_back();
  }
}

// The folder's lock as take_folder_lock gives it, waiting until `end` while
// another copy holds it (at most `wait` in all); `waited` tells whether this
// had to wait.
int wait_for_folder_lock(const std::filesystem::path& path,
                         std::chrono::steady_clock::time_point end, std::chrono::milliseconds wait,
                         bool& waited) {
  constexpr auto kRetry = std::chrono::milliseconds(20);
  for (;;) {
    const int fd = take_folder_lock(path);
    if (fd >= 0 || errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= end) {
      return fd;
    }
    if (!waited) {
      std::fprintf(stderr,
                   "Another copy of Keldor is installing an update; this start waits for it (at "
                   "most %lld s)\n",
                   static_cast<long long>(std::chrono::ceil<std::chrono::seconds>(wait).count()));
      waited = true;
    }
    std::this_thread::sleep_for(kRetry);
  }
}

// Every lock of the folder, waiting up to `wait` for those another copy
// holds: the engine's, which every copy of this release takes, then the
// previous release's, so that none of its installs runs meanwhile. A lock of
// the previous release's that cannot be made is gone without: no copy of it
// could take that lock either. Answers the lock that could not be taken, with
// errno set (EWOULDBLOCK when another process holds it), having given up the
// others; "" once all are held.
std::filesystem::path take_folder_locks(const InstalledFiles& installed,
                                        std::chrono::milliseconds wait, bool& waited,
                                        HeldLocks& held) {
  const auto end = std::chrono::steady_clock::now() + wait;
  const auto previous = previous_release_path(installed, ".update-lock");
  for (const auto& path : {lock_path(installed), previous}) {
    if (path.empty()) {
      continue;
    }
    const int fd = wait_for_folder_lock(path, end, wait, waited);
    if (fd >= 0) {
      held.emplace_back(path, fd);
    } else if (path != previous || errno == EWOULDBLOCK) {
      const int error = errno;
      give_up_folder_locks(held);
      errno = error;
      return path;
    }
  }
  return {};
}

// The text of a journal that is a regular file, or "" for anything else,
// which is never waited on: a FIFO there opens and reads at once.
std::string read_journal(const std::filesystem::path& journal) {
  const int fd = ::open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return {};
  }
  struct stat status {};
  std::array<unsigned char, 16> text{};
  const ssize_t length = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)
                             ? read_at(fd, 0, text.data(), text.size())
                             : -1;
  ::close(fd);
  return length > 0 ? std::string(text.begin(), text.begin() + length) : std::string();
}

// The changes one install or settling makes to the folders, each announced to
// the tests' hook first. The first that fails is kept, to tell why.
class Changes {
 public:
  // `journal` is the one this install or settling goes by.
  Changes(const InstalledFiles& installed, const InstallStepHook& before_step,
          std::filesystem::path journal)
      : installed_(installed), before_step_(before_step), journal_(std::move(journal)) {}

  const InstalledFiles& installed() const { return installed_; }
  const std::filesystem::path& journal() const { return journal_; }
  const std::string& failure() const { return failure_; }

  // Does `change` unless the hook fails it; false, with the reason kept, when
  // it is not done.
  bool make(const std::function<bool()>& change, std::string_view what,
            const std::filesystem::path& path) {
    const int injected = before_step_ ? before_step_() : 0;
    errno = injected;
    if (injected == 0 && change()) {
      unsynced_ = true;
      return true;
    }
    const std::string reason = std::strerror(errno);
    if (failure_.empty()) {
      failure_ = std::string(what) + " " + path.string() + ": " + reason;
    }
    return false;
  }

  // False, with `failure` kept as the reason, unless `holds`.
  bool require(bool holds, const std::string& failure) {
    if (!holds && failure_.empty()) {
      failure_ = failure;
    }
    return holds;
  }

  bool rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    return make([&] { return std::rename(from.c_str(), to.c_str()) == 0; }, "cannot replace", to);
  }

  bool link(const std::filesystem::path& from, const std::filesystem::path& to) {
    return make([&] { return ::link(from.c_str(), to.c_str()) == 0; }, "cannot replace", from);
  }

  // True when nothing is left at `path`.
  bool remove(const std::filesystem::path& path) {
    return !entry_at(path).exists ||
           make([&] { return remove_entry(path); }, "cannot remove", path);
  }

  // A new file at `path`, open for writing, or -1: whatever was there is
  // removed first, and a name that appears meanwhile is not written through.
  int create(const std::filesystem::path& path, mode_t mode) {
    int fd = -1;
    if (remove(path)) {
      make(
          [&] {
            fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            return fd >= 0;
          },
          "cannot write", path);
    }
    return fd;
  }

  // Makes the changes so far durable, one folder after the other.
  bool sync() {
    if (!unsynced_) {
      return true;
    }
    for (const auto& folder : install_folders(installed_)) {
      if (!make([&] { return sync_folder(folder); }, "cannot write in", folder)) {
        return false;
      }
    }
    unsynced_ = false;
    return true;
  }

 private:
  const InstalledFiles& installed_;
  const InstallStepHook& before_step_;
  std::filesystem::path journal_;
  std::string failure_;
  bool unsynced_ = false;
};

// Replaces the journal in one rename, once its text is durable.
bool write_journal(Changes& changes, std::string_view text) {
  const auto& journal = changes.journal();
  const auto written = with_suffix(journal, ".tmp");
  const int fd = changes.create(written, 0644);
  if (fd < 0) {
    return false;
  }
  const bool durable = changes.make([&] { return write_all(fd, text.data(), text.size()); },
                                    "cannot write", written) &&
                       changes.make([&] { return ::fsync(fd) == 0; }, "cannot write", written);
  ::close(fd);
  return durable && changes.rename(written, journal) && changes.sync();
}

// Goes last, once no old file's second name is left, so that a step that
// failed before it is retried by the next start rather than undone.
bool remove_journal(Changes& changes) {
  const auto& journal = changes.journal();
  return changes.remove(with_suffix(journal, ".tmp")) && changes.remove(journal) && changes.sync();
}

// Whether an undo puts a file back under `target`: its second name keeps
// another regular file.
bool puts_back(const std::filesystem::path& target) {
  const Entry second_name = entry_at(old_path(target));
  return second_name.regular && !second_name.is(entry_at(target));
}

// Each old file back under its own name (its second name only removed for one
// never replaced), the staged files gone. Only a regular file is put back;
// anything else at an update name is removed as it is. Stops at the first
// failure: the journal stays, for the next start to go on.
void undo(Changes& changes) {
  for (const auto& [name, target] : changes.installed()) {
    const auto old = old_path(target);
    if (!(puts_back(target) ? changes.rename(old, target) : changes.remove(old)) ||
        !changes.remove(staged_path(target))) {
      return;
    }
  }
  if (changes.sync()) {
    remove_journal(changes);
  }
}

// Whether each new file of a committed swap is staged, or already in place:
// the file there is no longer the one its second name keeps.
bool new_files_are_there(const InstalledFiles& installed) {
  return std::all_of(installed.begin(), installed.end(), [](const auto& file) {
    const Entry staged = entry_at(staged_path(file.second));
    if (staged.exists) {
      return staged.regular;
    }
    const Entry placed = entry_at(file.second);
    return placed.regular && !entry_at(old_path(file.second)).is(placed);
  });
}

// Each staged file renamed over its target, then the old files' second names
// and the journal removed. A file that cannot be put in place undoes the swap.
void take_forward(Changes& changes) {
  for (const auto& [name, target] : changes.installed()) {
    const auto staged = staged_path(target);
    if (entry_at(staged).exists && !changes.rename(staged, target)) {
      if (write_journal(changes, kUndo)) {
        undo(changes);
      }
      return;
    }
  }
  if (!changes.sync()) {
    return;
  }
  for (const auto& [name, target] : changes.installed()) {
    if (!changes.remove(old_path(target))) {
      return;
    }
  }
  if (changes.sync()) {
    remove_journal(changes);
  }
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
      ::unlink(entry->path().c_str());
    }
  }
}

bool is_committed(const std::filesystem::path& journal) {
  return read_journal(journal) == kCommit;
}

// Whether settling by `journal` takes the folder forward rather than undoing it.
bool goes_forward(const InstalledFiles& installed, const std::filesystem::path& journal) {
  return is_committed(journal) && new_files_are_there(installed);
}

// A committed swap whose new files are all there goes forward; any other
// state is undone, a committed one once its journal says so.
void settle(Changes& changes) {
  const auto& installed = changes.installed();
  if (goes_forward(installed, changes.journal())) {
    take_forward(changes);
  } else if (!is_committed(changes.journal()) || write_journal(changes, kUndo)) {
    undo(changes);
  }
}

// Whether a journal, or the text of one not yet renamed into place, is there.
bool journal_begun(const std::filesystem::path& journal) {
  return entry_at(journal).exists || entry_at(with_suffix(journal, ".tmp")).exists;
}

// What settling left undone.
struct Settled {
  std::string failure;        // the first change that failed; "" when none did
  bool journal_left = false;  // the swap is neither finished nor undone
};

// Settles what an install of the previous release left, which went by its own
// journal, and then what one of this release left. A journal of the previous
// release that stays stops it there: undoing by the other would undo its
// committed swap.
Settled settle_installs(const InstalledFiles& installed, const InstallStepHook& before_step) {
  Settled settled;
  const auto journals = journal_paths(installed);
  for (const auto& journal : journals) {
    if (journal != journals.back() && !journal_begun(journal)) {
      continue;
    }
    Changes changes(installed, before_step, journal);
    settle(changes);
    if (settled.failure.empty()) {
      settled.failure = changes.failure();
    }
    if (entry_at(journal).exists) {
      settled.journal_left = true;
      return settled;
    }
  }
  for (const auto& [name, target] : installed) {
    remove_random_named_leftovers(target);
  }
  return settled;
}

bool can_install(const InstalledFiles& installed) {
  if (!installed.contains(std::string(kSharedFile))) {
    return false;
  }
  for (const auto& [name, target] : installed) {
    if (!target.is_absolute()) {
      return false;
    }
  }
  return true;
}

// What a start tells when the installed files may be of two versions.
std::string unsettled_text(const std::string& reason) {
  return "Keldor does not start: " + reason + "; its program and engine may be of two versions";
}

// Settles the folder under its locks, held by this process, and lets them go.
StartCheck settle_held(const InstalledFiles& installed, HeldLocks& held) {
  const Settled settled = settle_installs(installed, {});
  give_up_folder_locks(held);
  StartCheck check;
  if (settled.journal_left) {
    check.unsettled = "an interrupted update could not be settled: " + settled.failure;
  } else if (!settled.failure.empty()) {
    std::fprintf(stderr, "Keldor could not remove what an interrupted update left: %s\n",
                 settled.failure.c_str());
  }
  return check;
}

// What each installed name holds, to tell whether another file took its place.
std::map<std::string, Entry> installed_entries(const InstalledFiles& installed) {
  std::map<std::string, Entry> entries;
  for (const auto& [name, target] : installed) {
    entries[name] = entry_at(target);
  }
  return entries;
}

bool same_entries(const std::map<std::string, Entry>& before,
                  const std::map<std::string, Entry>& after) {
  return std::equal(before.begin(), before.end(), after.begin(), after.end(),
                    [](const auto& was, const auto& is) {
                      return was.second.exists == is.second.exists &&
                             (!was.second.exists || was.second.is(is.second));
                    });
}

// Whether each installed name holds the file staged for it, by name.
std::map<std::string, bool> new_files_in_place(const InstalledFiles& installed,
                                               const std::map<std::string, Entry>& staged) {
  std::map<std::string, bool> in_place;
  for (const auto& [name, target] : installed) {
    in_place[name] = entry_at(target).is(staged.at(name));
  }
  return in_place;
}

// Whether each installed name holds its new file once the next start has
// settled the folder as it is now, by name: settling takes a staged file in
// or puts an old file back, and leaves every other name as it is.
std::map<std::string, bool> new_after_next_start(const InstalledFiles& installed,
                                                 const std::map<std::string, Entry>& staged,
                                                 const std::map<std::string, bool>& now) {
  const bool forward = goes_forward(installed, journal_path(installed));
  std::map<std::string, bool> after;
  for (const auto& [name, target] : installed) {
    if (forward) {
      after[name] = now.at(name) || entry_at(staged_path(target)).is(staged.at(name));
    } else {
      after[name] = now.at(name) && !puts_back(target);
    }
  }
  return after;
}

bool all_of(const std::map<std::string, bool>& files, bool value) {
  return std::all_of(files.begin(), files.end(),
                     [value](const auto& file) { return file.second == value; });
}

// What a swap that failed with `failure` left: the files as they are now, and
// what the next start makes of them.
std::string failed_swap_text(const std::string& failure, const std::map<std::string, bool>& now,
                             const std::map<std::string, bool>& after) {
  if (all_of(now, false) && all_of(after, false)) {
    return failure + "; the program was left as it was";
  }
  std::string files;
  for (const auto& [name, is_new] : now) {
    files += (files.empty() ? "" : " and ") + name + (is_new ? " is new" : " is old");
  }
  if (all_of(after, true)) {
    return failure + "; " + files + " until the next start finishes the update";
  }
  if (all_of(after, false)) {
    return failure + "; " + files + " until the next start puts the old files back";
  }
  return failure + "; " + files + ", and no start can put them back together: install Keldor again";
}

}  // namespace

UpdateInstall::UpdateInstall(InstalledFiles installed, InstallStepHook before_step)
    : installed_(std::move(installed)), before_step_(std::move(before_step)) {
  if (!can_install(installed_)) {
    throw UpdateError("cannot tell where the program is installed");
  }
  auto& gate = install_gate();
  const std::lock_guard lock(gate.mutex);
  if (gate.stopped) {
    throw UpdateError("the program is ending; the update was not installed");
  }
  bool waited = false;
  HeldLocks held;
  const auto failed =
      gate.held.empty() ? take_folder_locks(installed_, std::chrono::milliseconds(0), waited, held)
                        : lock_path(installed_);
  const int error = gate.held.empty() ? errno : EWOULDBLOCK;
  if (!failed.empty()) {
    throw UpdateError(error == EWOULDBLOCK
                          ? "another copy of Keldor is installing an update; the program was "
                            "left as it was"
                          : "cannot lock " + failed.string() + ": " + std::strerror(error) +
                                "; the program was left as it was");
  }
  gate.held = std::move(held);
  if (const Settled settled = settle_installs(installed_, before_step_); !settled.failure.empty()) {
    give_up_folder_locks(gate.held);
    throw UpdateError("an earlier update could not be settled: " + settled.failure +
                      "; this one was not installed");
  }
}

UpdateInstall::~UpdateInstall() {
  auto& gate = install_gate();
  const std::lock_guard lock(gate.mutex);
  if (gate.held.empty()) {
    return;  // the process's end has settled the folder and let it go
  }
  if (!swap_begun_) {
    settle_installs(installed_, before_step_);
  }
  give_up_folder_locks(gate.held);
}

void UpdateInstall::stage(const std::filesystem::path& target,
                          const std::function<bool(int fd)>& write) const {
  const auto staged = staged_path(target);
  Changes changes(installed_, before_step_, journal_path(installed_));
  int fd = -1;
  {
    auto& gate = install_gate();
    const std::lock_guard lock(gate.mutex);
    if (gate.stopped || gate.held.empty()) {
      throw UpdateError("the program is ending; the update was not installed");
    }
    fd = changes.create(staged, 0600);
  }
  struct stat current {};
  const mode_t mode = ::lstat(target.c_str(), &current) == 0 && S_ISREG(current.st_mode)
                          ? (current.st_mode & 07777)
                          : 0755;
  const bool written =
      fd >= 0 && changes.make([&] { return write(fd); }, "cannot write", staged) &&
      changes.make([&] { return ::fchmod(fd, mode) == 0; }, "cannot write", staged) &&
      changes.make([&] { return ::fsync(fd) == 0; }, "cannot write", staged);
  if (fd >= 0) {
    ::close(fd);
  }
  if (!written) {
    throw UpdateError(changes.failure() + "; the program was left as it was");
  }
}

void UpdateInstall::swap_in() {
  auto& gate = install_gate();
  const std::lock_guard lock(gate.mutex);
  if (gate.stopped || gate.held.empty()) {
    throw UpdateError("the program is ending; the update was not installed");
  }
  swap_begun_ = true;
  std::map<std::string, Entry> staged;
  for (const auto& [name, target] : installed_) {
    staged[name] = entry_at(staged_path(target));
  }
  Changes changes(installed_, before_step_, journal_path(installed_));
  // The old files' second names make the swap undoable; they and the staged
  // files must be on disk before the journal says the swap has begun.
  bool committed = std::all_of(installed_.begin(), installed_.end(), [&](const auto& file) {
    return changes.require(staged[file.first].regular, "cannot replace " + file.second.string() +
                                                           ": another program removed " +
                                                           staged_path(file.second).string()) &&
           changes.remove(old_path(file.second)) &&
           changes.link(file.second, old_path(file.second));
  });
  committed = committed && changes.sync() && write_journal(changes, kCommit);
  if (committed) {
    take_forward(changes);
  } else if (changes.remove(journal_path(installed_)) && changes.sync()) {
    // No installed name has changed: the swap is undone, once no journal
    // could take it forward.
    undo(changes);
  }
  const auto now = new_files_in_place(installed_, staged);
  if (std::all_of(now.begin(), now.end(), [](const auto& file) { return file.second; })) {
    return;  // what is left beside them the next start removes
  }
  // Only another program can have changed the installed names without a step
  // of ours failing: one that does not take the lock, as earlier builds run
  // from a replaced file did.
  const std::string failure = changes.failure().empty()
                                  ? "cannot swap in the update: another program changed the "
                                    "installed files meanwhile"
                                  : changes.failure();
  throw UpdateError(failed_swap_text(failure, now, new_after_next_start(installed_, staged, now)));
}

StartCheck finish_update_install(const InstalledFiles& installed, std::chrono::milliseconds wait) {
  if (!can_install(installed)) {
    return {};
  }
  auto& gate = install_gate();
  const std::lock_guard lock(gate.mutex);
  if (!gate.held.empty()) {
    return {};  // this process installs: the folder is its own
  }
  // A copy that held the locks and changed nothing (another start settling)
  // is no reason to load anything afresh.
  const auto before = installed_entries(installed);
  bool waited = false;
  HeldLocks held;
  const auto failed = take_folder_locks(installed, wait, waited, held);
  const int error = errno;
  StartCheck check;
  const auto journals = journal_paths(installed);
  if (failed.empty()) {
    check = settle_held(installed, held);
    check.load_afresh = !same_entries(before, installed_entries(installed));
  } else if (error == EWOULDBLOCK) {
    check.unsettled = "another copy of Keldor has been installing an update for over " +
                      std::to_string(std::chrono::ceil<std::chrono::seconds>(wait).count()) +
                      " s (it holds " + failed.string() + ")";
  } else if (std::any_of(journals.begin(), journals.end(),
                         [](const auto& journal) { return entry_at(journal).exists; })) {
    check.unsettled = "an interrupted update could not be settled: cannot lock " + failed.string() +
                      ": " + std::strerror(error);
  }
  // Else a folder this user cannot write in, with nothing to settle.
  if (!check.unsettled.empty()) {
    check.unsettled = unsettled_text(check.unsettled);
    std::fprintf(stderr, "%s\n", check.unsettled.c_str());
  }
  return check;
}

void stop_update_installs(const InstalledFiles& installed) {
  auto& gate = install_gate();
  const std::lock_guard lock(gate.mutex);
  gate.stopped = true;
  if (!can_install(installed)) {
    return;
  }
  // Another copy holding a lock settles the folder itself.
  HeldLocks held = std::exchange(gate.held, {});
  bool waited = false;
  if (held.empty() &&
      !take_folder_locks(installed, std::chrono::milliseconds(0), waited, held).empty()) {
    return;
  }
  if (const StartCheck check = settle_held(installed, held); !check.unsettled.empty()) {
    std::fprintf(stderr, "Keldor at its end: %s; the next start tries again\n",
                 check.unsettled.c_str());
  }
}

}  // namespace keldor
