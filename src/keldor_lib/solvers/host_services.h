#pragma once
// What the solver bridge needs from the application that hosts it, and the
// process-wide cells that set-up fills. The application shell implements the
// interfaces with the window, the crash-report client and its worker pool;
// tests plug in recording fakes. Nothing here knows GTK or WebKit.

#include <functional>
#include <string>
#include <string_view>

#include "keldor_engine.h"

namespace keldor {

// The application handle as the bridge uses it: events to every web view.
class AppHandle {
 public:
  virtual ~AppHandle() = default;
  // Broadcasts `event` with a JSON payload text; answers false when it could
  // not be sent (the caller treats that as fatal).
  virtual bool emit(std::string_view event, std::string payload_json) = 0;
};

// The crash-report client's message capture, at the error level. Never fails.
class CrashMessages {
 public:
  virtual ~CrashMessages() = default;
  virtual void capture_message(std::string_view text) = 0;
};

// The asynchronous runtime's blocking pool: runs `work` on one of its threads,
// never on the caller's. `work` answers its command itself when it ends.
class BlockingPool {
 public:
  virtual ~BlockingPool() = default;
  virtual void spawn(std::function<void()> work) = 0;
};

// The answer to one command: a JSON value text, or the shell's error answer
// (a JSON string text) when `rejected`.
struct CommandReply {
  bool rejected = false;
  std::string json;
};
using Reply = std::function<void(CommandReply)>;

// A panic: an impossible state. The shell installs a handler that records a
// crash report and ends the process; it must not return. Until one is
// installed the text goes to standard error and the process aborts.
using PanicHandler = void (*)(std::string_view message);
void set_panic_handler(PanicHandler handler);
[[noreturn]] void panic(std::string_view message);

}  // namespace keldor
