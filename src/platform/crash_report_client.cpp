/*
 * Turns messages and panics into JSON events and stamps each with an id, a UTC time and the
 * release. Each event is written as a file into the report folder, and when the upload address
 * parses, its serialized text is also queued for one background thread that posts events one at a
 * time. `mutex_` guards `queue_`, `sending_` and `closing_`. `changed_` wakes both the uploader on
 * new work and `flush` when a send ends. The destructor flushes first, then sets `closing_` and
 * joins the thread.
 */
#include "crash_report_client.h"

#include <curl/curl.h>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <ctime>
#include <memory>
#include <random>

#include "crash_report_cap.h"

namespace keldor {

namespace {

// ISO 8601 in UTC to the second, such as 2000-01-01T00:00:00Z: 20 characters and a NUL fit in the
// 32-byte buffer.
std::string utc_timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text.data();
}

// Up to 64 return addresses of the calling thread. When `backtrace_symbols` returns null, the list
// stays empty. Its single allocated block is released with `free`.
nlohmann::json stack_frames() {
  std::array<void*, 64> addresses{};
  const int count = backtrace(addresses.data(), static_cast<int>(addresses.size()));
  const std::unique_ptr<char*, decltype(&std::free)> symbols(
      backtrace_symbols(addresses.data(), count), &std::free);
  auto frames = nlohmann::json::array();
  for (int i = 0; i < count && symbols; ++i) {
    frames.push_back(symbols.get()[i]);
  }
  return frames;
}

// A report must be written whatever text it carries: bytes that are not UTF-8
// (a folder name, an engine message) become U+FFFD instead of an exception.
std::string report_text(const nlohmann::json& event) {
  // An indent of -1 gives compact one-line output, and `false` leaves non-ASCII characters
  // unescaped.
  return event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

struct Dsn {
  std::string public_key;
  std::string host;
  std::string project_id;
};

// https://KEY@HOST/PROJECT: anything else is refused, so a report can only go
// to an encrypted endpoint.
bool parse_dsn(const std::string& text, Dsn& dsn) {
  constexpr std::string_view scheme = "https://";
  // `rfind` from position 0 only matches at the start, so this is a prefix test.
  if (text.rfind(scheme, 0) != 0) {
    return false;
  }
  const auto at = text.find('@', scheme.size());
  const auto slash = text.rfind('/');
  if (at == std::string::npos || slash == std::string::npos || slash < at) {
    return false;
  }
  dsn.public_key = text.substr(scheme.size(), at - scheme.size());
  dsn.host = text.substr(at + 1, slash - at - 1);
  dsn.project_id = text.substr(slash + 1);
  return !dsn.public_key.empty() && !dsn.host.empty() && !dsn.project_id.empty();
}

// A single POST whose outcome is not checked, so a failed send is not retried.
void post_event(const std::string& url, const std::string& auth, const std::string& body,
                std::chrono::milliseconds timeout) {
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(),
                                                                 &curl_easy_cleanup);
  if (!curl) {
    return;
  }
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  headers = curl_slist_append(headers, auth.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  // Makes curl refuse any transfer over a protocol other than HTTPS.
  curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers);
  // libcurl does not copy POSTFIELDS, so `body` must outlive `curl_easy_perform` below, which it
  // does as the caller's string.
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
  // Keeps curl from using signals for its timeouts, since this runs on the uploader thread and not
  // the main one.
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_perform(curl.get());
  curl_slist_free_all(headers);
}

}  // namespace

// Four 32-bit draws, each printed as 8 hex digits. Each NUL that `snprintf` writes is overwritten
// by the next draw, and the last one lands in hex[32].
std::string new_event_id() {
  std::random_device device;
  std::array<char, 33> hex{};
  for (std::size_t i = 0; i < 32; i += 8) {
    std::snprintf(&hex[i], 9, "%08x", device());
  }
  return {hex.data(), 32};
}

CrashReportClient::CrashReportClient(CrashReportSettings settings)
    : settings_(std::move(settings)) {
  // With no upload address, no thread is started and events are kept as files only.
  if (settings_.dsn.empty()) {
    return;
  }
  Dsn dsn;
  if (!parse_dsn(settings_.dsn, dsn)) {
    std::fputs(
        "Crash reports: the upload address is not https://KEY@HOST/PROJECT; keeping files only.\n",
        stderr);
    return;
  }
  store_url_ = "https://" + dsn.host + "/api/" + dsn.project_id + "/store/";
  auth_header_ = "X-Sentry-Auth: Sentry sentry_version=7, sentry_client=keldor/1, sentry_key=" +
                 dsn.public_key;
  // Started last, so the thread reads `store_url_` and `auth_header_` after they are set.
  uploader_ = std::thread([this] { upload_loop(); });
}

CrashReportClient::~CrashReportClient() {
  // Queued uploads get up to the shutdown timeout first. Anything still queued once `closing_` is
  // set is dropped, since the loop checks `closing_` before the queue.
  flush(settings_.shutdown_timeout);
  {
    const std::lock_guard lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  if (uploader_.joinable()) {
    uploader_.join();  // a send still running ends within its own timeout
  }
}

void CrashReportClient::capture_message(std::string_view text, std::string_view level) {
  capture({{"level", level}, {"message", {{"formatted", text}}}});
}

void CrashReportClient::capture_panic(std::string_view message) {
  capture(
      {{"level", "fatal"},
       {"message", {{"formatted", message}}},
       {"exception",
        {{"type", "panic"}, {"value", message}, {"stacktrace", {{"frames", stack_frames()}}}}}});
}

void CrashReportClient::capture(nlohmann::json event) {
  // These fields are set after the caller's own, so they take precedence, and before
  // `before_send`, so it sees and may change them.
  event["event_id"] = new_event_id();
  event["timestamp"] = utc_timestamp();
  event["release"] = settings_.release;
  event["platform"] = "native";
  event["extra"] = nlohmann::json::object();
  if (settings_.before_send) {
    settings_.before_send(event);
  }
  write_file(event);
  // Without the uploader thread nothing would drain the queue, so nothing is queued.
  if (!uploader_.joinable()) {
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    // The queue holds the serialized text, so the thread never touches the JSON object.
    queue_.push_back(report_text(event));
  }
  changed_.notify_all();
}

void CrashReportClient::write_file(const nlohmann::json& event) const {
  // A relative folder (a relative XDG_STATE_HOME) would land wherever the
  // program was started: such a report is only uploaded.
  if (!settings_.directory.is_absolute()) {
    return;
  }
  std::error_code error;
  // Errors are ignored here: when the folder cannot be made, `open` below fails and nothing is
  // written.
  std::filesystem::create_directories(settings_.directory, error);
  std::filesystem::permissions(settings_.directory, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace, error);
  const auto path = settings_.directory / (event["event_id"].get<std::string>() + ".json");
  const auto partial = path.string() + ".partial";
  // O_EXCL never reuses or follows a file already at this name, and 0600 keeps the report readable
  // by its owner alone.
  const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    return;
  }
  const std::string text = report_text(event);
  // A short write counts as a failure, and the partial file is then removed.
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  // Readers only ever see whole reports.
  if (!written || std::rename(partial.c_str(), path.c_str()) != 0) {
    ::unlink(partial.c_str());
  }
  // A ".json.partial" file has the extension ".partial", so the trim never counts or deletes one
  // still being written.
  trim_crash_reports(settings_.directory, CrashReportCap{});
}

void CrashReportClient::flush(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // Returns once nothing is queued or sending, or when the timeout passes. Without an uploader the
  // queue stays empty, so it returns at once.
  changed_.wait_for(lock, timeout, [this] { return queue_.empty() && !sending_; });
}

void CrashReportClient::upload_loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return closing_ || !queue_.empty(); });
    if (closing_) {
      return;
    }
    std::string body = std::move(queue_.front());
    queue_.pop_front();
    // Set before unlocking, so `flush` cannot see an empty queue and return while this event is
    // still on the way.
    sending_ = true;
    lock.unlock();
    // The lock is released for the network call, so `capture` and `flush` are not held up by a
    // slow send.
    post_event(store_url_, auth_header_, body, settings_.shutdown_timeout);
    lock.lock();
    sending_ = false;
    changed_.notify_all();
  }
}

}  // namespace keldor
