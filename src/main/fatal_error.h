#pragma once
// The host's failure policy: a panic on any thread, or an exception that
// nobody caught, is captured as one crash report, flushed for at most the
// client's shutdown timeout, and the process ends at once: nothing unwinds and
// nothing is written to the error stream.

#include <string_view>

#include "crash_report_client.h"

namespace keldor {

// From here on every panic is reported through `client`, which must live until
// the process ends.
void install_fatal_error_policy(CrashReportClient& client);

// Ends the process without unwinding, destructors or exit handlers.
[[noreturn]] void abort_panic_hook();

}  // namespace keldor
