#pragma once
// A crash that is no panic (a segmentation fault, a bus error, an illegal
// instruction, an arithmetic trap, an abort inside a library) still leaves a
// report in the crash-report folder. The signal handler may only make system
// calls that are safe inside it, so the report is small: the signal, the
// release, the time and the stack's return addresses, written as one JSON file
// that is renamed into place whole. It is not uploaded; the signal then ends
// the process as it would have without the handler.

#include <filesystem>
#include <string_view>

namespace keldor {

// Prepares everything the handler needs (folder, file names, fixed text) and
// installs it for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT.
void install_fatal_signal_report(const std::filesystem::path& directory, std::string_view release);

}  // namespace keldor
