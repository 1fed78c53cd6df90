/*
 * Holds the throttle's replaceable clock and the time of the last report it admitted, converts
 * wall-clock time to epoch milliseconds, and admits an unfinished report only once a full second
 * has passed.
 */
#include "progress_throttle.h"

#include "host_services.h"

namespace keldor {

std::atomic<std::uint64_t> LAST_PROGRESS_EMIT_MS{0};

namespace {

constexpr std::uint64_t PROGRESS_INTERVAL_MS = 1000;

// Atomic, so a test calling set_progress_clock and the training thread reading the clock do not
// race on the pointer.
std::atomic<WallClock> progress_clock{&std::chrono::system_clock::now};

}  // namespace

void set_progress_clock(WallClock clock) {
  progress_clock.store(clock);
}

std::uint64_t unix_millis(std::chrono::system_clock::time_point now) {
  const auto since_epoch = now.time_since_epoch();
  if (since_epoch.count() < 0) {
    panic("Time went backwards");
  }
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since_epoch);
  const auto nanoseconds =
      std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch - seconds);
  // Example: 2.0034 s after the epoch splits into 2 s and 3 400 000 ns, giving 2000 + 3 = 2003 ms.
  return static_cast<std::uint64_t>(seconds.count()) * 1000 +
         static_cast<std::uint64_t>(nanoseconds.count()) / 1'000'000;
}

bool take_progress_slot(std::uint64_t now_ms) {
  // With the last report at 5000, a report at 5999 is refused and one at 6000 is admitted. At
  // start the last time is 0, so any time from 1000 on passes.
  if (now_ms < LAST_PROGRESS_EMIT_MS.load() + PROGRESS_INTERVAL_MS) {
    return false;
  }
  LAST_PROGRESS_EMIT_MS.store(now_ms);
  return true;
}

bool take_progress_slot_now() {
  return take_progress_slot(unix_millis(progress_clock.load()()));
}

}  // namespace keldor
