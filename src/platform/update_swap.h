#pragma once
// Puts an update's files in place of the installed ones so that no end of the
// process, orderly or not (a kill, a power loss), leaves a mix of old and new
// files. Each new file is staged durably under a fixed name beside the one it
// replaces ("keldor.update-new"), and each old one gets a second name
// ("keldor.update-old"); then one journal file, renamed into place beside the
// engine ("libkeldor.so.update-journal"), commits the swap, and the renames
// follow. Whatever interrupts that, the next start finishes a committed swap
// whose new files are all there and undoes any other, so that no update file
// is left.
//
// One process at a time touches these names: an install and the settling at
// a start hold a lock file beside the journal ("libkeldor.so.update-lock"),
// named after the engine that every copy of the program shares, renamed or
// linked; an install that finds it held is refused, and a start waits for its
// holder. The previous release named its journal and its only lock after the
// program ("keldor.update-journal", "keldor.update-lock"): that lock is held
// too, so that a start waits for an install of the previous release, and what
// one of its installs left goes by its journal first; both are then removed.
// Nothing at an update name is ever followed, waited on or written through: a
// link, a FIFO or a folder there is removed as it is, and only regular files
// are renamed.

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace keldor {

// File name in the update → where that file lives on this machine.
using InstalledFiles = std::map<std::string, std::filesystem::path>;

// The installed file that the lock and the journal are named after; a set of
// files without it is never installed or settled.
inline constexpr std::string_view kSharedFile = "libkeldor.so";
// The program's file, which the previous release named its journal and lock after.
inline constexpr std::string_view kProgramFile = "keldor";

// Called before each change an install makes to the disk, in order: tests end
// the process there, hold it there, or fail that one change with the errno
// returned (0 makes it).
using InstallStepHook = std::function<int()>;

// One install, from its first staged file to the end of its swap, holding the
// folder's lock all that time. What it staged and never began to swap in is
// undone when it ends.
class UpdateInstall {
 public:
  // Settles what an earlier install left first. Throws UpdateError when
  // another copy of the program holds the lock, the process is ending, or the
  // earlier install cannot be settled.
  UpdateInstall(InstalledFiles installed, InstallStepHook before_step);
  ~UpdateInstall();
  UpdateInstall(const UpdateInstall&) = delete;
  UpdateInstall& operator=(const UpdateInstall&) = delete;

  // The new file of `target` under its staged name, filled by `write`, with
  // the mode of the file it replaces and on disk; throws UpdateError.
  void stage(const std::filesystem::path& target, const std::function<bool(int fd)>& write) const;

  // Swaps every staged file in: all of them, or none (throws UpdateError).
  // When a failure leaves the files mixed until the next start, the error
  // says so and which file is which. The process's end waits for a swap under
  // way.
  void swap_in();

 private:
  InstalledFiles installed_;
  InstallStepHook before_step_;
  bool swap_begun_ = false;
};

// What a start found under the installed names.
struct StartCheck {
  // Other files are under the installed names than when the start looked:
  // it settled an install, or waited while another copy installed one.
  bool load_afresh = false;
  // Why the installed files may be of two versions, as said on standard
  // error; "" when they are one pair. The program must not go on then.
  std::string unsettled;
};

// Longer than any install: from its first staged file to the end of its swap,
// an install copies two files of a few MiB, syncs them and renames a few names.
inline constexpr std::chrono::seconds kInstallWaitBound{30};

// For the start, before the engine is used: finishes a committed swap, else
// undoes what an install left, under the folder's lock. While another copy
// holds it, waits up to `wait` for it (saying so on standard error).
StartCheck finish_update_install(const InstalledFiles& installed,
                                 std::chrono::milliseconds wait = kInstallWaitBound);

// For the process's end: waits for a swap under way, keeps any other install
// from going on, and removes what an unfinished one staged.
void stop_update_installs(const InstalledFiles& installed);

}  // namespace keldor
