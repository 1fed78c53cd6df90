#pragma once
// Puts an update's files in place of the installed ones so that no end of the
// process, orderly or not (a kill, a power loss), leaves a mix of old and new
// files. Each new file is staged durably under a fixed name beside the one it
// replaces ("keldor.update-new"), and each old one gets a second name
// ("keldor.update-old"); then one journal file, renamed into place beside the
// first installed file, commits the swap, and the renames follow. Whatever
// interrupts that, the next start finishes a committed swap and undoes any
// other, so that no update file is left.

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace keldor {

// File name in the update → where that file lives on this machine.
using InstalledFiles = std::map<std::string, std::filesystem::path>;

// Called after each step that changes the disk; tests end the process there.
using InstallStepHook = std::function<void()>;

// Opens the staged file of `target` empty for writing; -1 when it cannot be
// created or the process is ending.
int create_staged_update(const std::filesystem::path& target);

// Swaps every staged file in: all of them or, on a failure or when the process
// is ending, none (throws UpdateError). The process's end waits for a swap
// under way.
void swap_in_staged_updates(const InstalledFiles& installed, const InstallStepHook& after_step);

// For the start, before the engine is used, and after a failed install:
// finishes a committed swap, else undoes what an install left. True when that changed the installed
// files, which the process then has to load afresh.
bool finish_update_install(const InstalledFiles& installed);

// For the process's end: waits for a swap under way, keeps any other install
// from going on, and removes what an unfinished one staged.
void stop_update_installs(const InstalledFiles& installed);

}  // namespace keldor
