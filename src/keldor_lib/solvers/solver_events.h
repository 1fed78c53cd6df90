#pragma once
// Events to the page and messages to the crash-report client, as the engine
// callbacks send them. An event that cannot be sent is fatal.

#include <string>
#include <string_view>

namespace keldor {

// Broadcasts `event` with a JSON payload text through APP_HANDLE; panics when
// the handle is missing or the send fails.
void send_event(std::string_view event, std::string payload_json);

// One crash-report message at the error level; the process goes on. Nothing
// is sent before the crash-report client is there.
void send_crash_message(std::string_view text);

}  // namespace keldor
