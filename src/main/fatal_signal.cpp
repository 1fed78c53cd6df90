#include "fatal_signal.h"

#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "crash_report_client.h"

namespace keldor {

namespace {

constexpr std::array<int, 5> kSignals = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr std::size_t kAlternateStackSize = 64 * 1024;
constexpr int kMaxFrames = 64;

// Made before any signal: the handler only reads them.
struct Prepared {
  std::vector<std::string> folders;  // the report folder and its parents, outermost first
  std::string partial_path;
  std::string report_path;
  std::string head;  // the report up to its timestamp
};
const Prepared* prepared = nullptr;

// A small text buffer filled without allocating.
class Text {
 public:
  void add(std::string_view text) {
    for (const char c : text) {
      if (length_ < buffer_.size()) {
        buffer_[length_++] = c;
      }
    }
  }
  void add_number(unsigned long long value, unsigned base) {
    std::array<char, 24> digits{};
    std::size_t count = 0;
    do {
      digits[count++] = "0123456789abcdef"[value % base];
      value /= base;
    } while (value != 0);
    while (count > 0) {
      add(std::string_view(&digits[--count], 1));
    }
  }
  std::string_view view() const { return {buffer_.data(), length_}; }

 private:
  std::array<char, 4096> buffer_{};
  std::size_t length_ = 0;
};

std::string_view signal_name(int number) {
  switch (number) {
    case SIGSEGV:
      return "SIGSEGV";
    case SIGBUS:
      return "SIGBUS";
    case SIGILL:
      return "SIGILL";
    case SIGFPE:
      return "SIGFPE";
    default:
      return "SIGABRT";
  }
}

void write_report(int number) {
  for (const auto& folder : prepared->folders) {
    ::mkdir(folder.c_str(), 0700);
  }
  Text text;
  text.add(prepared->head);
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  text.add_number(static_cast<unsigned long long>(now.tv_sec), 10);
  const std::string_view name = signal_name(number);
  text.add(R"(,"message":{"formatted":"fatal signal )");
  text.add(name);
  text.add(R"("},"exception":{"type":"signal","value":")");
  text.add(name);
  text.add(R"(","stacktrace":{"frames":[)");
  std::array<void*, kMaxFrames> frames{};
  const int count = ::backtrace(frames.data(), kMaxFrames);
  for (int i = 0; i < count; ++i) {
    text.add(i == 0 ? "\"0x" : ",\"0x");
    text.add_number(reinterpret_cast<std::uintptr_t>(frames[static_cast<std::size_t>(i)]), 16);
    text.add("\"");
  }
  text.add("]}}}");
  const int fd =
      ::open(prepared->partial_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    return;
  }
  const auto report = text.view();
  const bool written =
      ::write(fd, report.data(), report.size()) == static_cast<ssize_t>(report.size());
  ::close(fd);
  // Readers only ever see whole reports.
  if (!written || ::rename(prepared->partial_path.c_str(), prepared->report_path.c_str()) != 0) {
    ::unlink(prepared->partial_path.c_str());
  }
}

void on_fatal_signal(int number, siginfo_t* /*info*/, void* /*context*/) {
  // One report per process, even when two threads fault at once.
  // A second thread waits: the first ends the process once its report is out.
  static std::atomic_flag reported = ATOMIC_FLAG_INIT;
  if (reported.test_and_set()) {
    for (;;) {
      ::pause();
    }
  }
  write_report(number);
  // The default action ends the process, with the signal it would have died of
  // (delivered once the handler returns, since it is blocked while it runs).
  std::signal(number, SIG_DFL);
  std::raise(number);
}

}  // namespace

void install_fatal_signal_report(const std::filesystem::path& directory, std::string_view release) {
  // A relative folder would put the report wherever the program started.
  if (!directory.is_absolute()) {
    return;
  }
  auto* ready = new Prepared();  // lives as long as the process
  for (auto folder = directory; folder != folder.root_path(); folder = folder.parent_path()) {
    ready->folders.insert(ready->folders.begin(), folder.string());
  }
  const std::string event_id = new_event_id();
  ready->report_path = (directory / (event_id + ".json")).string();
  ready->partial_path = ready->report_path + ".partial";
  ready->head =
      R"({"event_id":")" + event_id + R"(","level":"fatal","platform":"native","release":)" +
      nlohmann::json(release).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
      R"(,"extra":{},"timestamp":)";
  prepared = ready;

  // The first backtrace loads what it needs; inside the handler it must not.
  std::array<void*, 1> warm_up{};
  ::backtrace(warm_up.data(), 1);
  // A fault from running out of stack needs a stack of its own to report on.
  static std::array<char, kAlternateStackSize> alternate_stack{};
  stack_t stack{};
  stack.ss_sp = alternate_stack.data();
  stack.ss_size = alternate_stack.size();
  ::sigaltstack(&stack, nullptr);

  struct sigaction action {};
  action.sa_sigaction = &on_fatal_signal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (const int number : kSignals) {
    ::sigaction(number, &action, nullptr);
  }
}

}  // namespace keldor
