#pragma once
// At most one unfinished progress report a second reaches the page. The
// window is measured on the wall clock, which tests replace.

#include <atomic>
#include <chrono>
#include <cstdint>

namespace keldor {

// Milliseconds since the UNIX epoch of the last unfinished report sent; 0 at
// start, never reset. Only the training thread's unfinished reports touch it.
extern std::atomic<std::uint64_t> LAST_PROGRESS_EMIT_MS;

using WallClock = std::chrono::system_clock::time_point (*)();

// The clock the throttle reads: std::chrono::system_clock::now unless replaced.
void set_progress_clock(WallClock clock);

// Whole milliseconds since the UNIX epoch; a time before it panics with
// "Time went backwards".
std::uint64_t unix_millis(std::chrono::system_clock::time_point now);

// Whether an unfinished report at `now_ms` may be sent; if so, it becomes the
// last one sent.
bool take_progress_slot(std::uint64_t now_ms);

// take_progress_slot at the progress clock's current time.
bool take_progress_slot_now();

}  // namespace keldor
