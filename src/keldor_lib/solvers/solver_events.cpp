/*
 * Sends engine-callback events to the page through APP_HANDLE, treating a missing handle or a
 * failed send as fatal, and crash messages through CRASH_MESSAGES, dropping them while no client
 * is set.
 */
#include "solver_events.h"

#include "process_cells.h"

namespace keldor {

void send_event(std::string_view event, std::string payload_json) {
  AppHandle* const* handle = APP_HANDLE.get();
  if (handle == nullptr || *handle == nullptr) {
    panic("APP_HANDLE is not set");
  }
  if (!(*handle)->emit(event, std::move(payload_json))) {
    panic("Failure to emit");
  }
}

void send_crash_message(std::string_view text) {
  if (CrashMessages* const* client = CRASH_MESSAGES.get();
      client != nullptr && *client != nullptr) {
    (*client)->capture_message(text);
  }
}

}  // namespace keldor
