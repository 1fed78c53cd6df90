#pragma once
// Our crash-report client. Every event becomes a JSON file in the report
// folder; when an upload address is configured the event is also sent over
// HTTPS, and a flush waits for that at most for the shutdown timeout.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

namespace keldor {

// 32 random hexadecimal digits, the form a report's "event_id" takes.
std::string new_event_id();

struct CrashReportSettings {
  std::filesystem::path directory;
  std::string release;
  // https://PUBLIC_KEY@HOST/PROJECT_ID; empty: files only.
  std::string dsn;
  std::chrono::milliseconds shutdown_timeout{2000};
  // Sees every event before it is kept; may add to it, never drops it.
  std::function<void(nlohmann::json& event)> before_send;
};

class CrashReportClient {
 public:
  explicit CrashReportClient(CrashReportSettings settings);
  ~CrashReportClient();
  CrashReportClient(const CrashReportClient&) = delete;
  CrashReportClient& operator=(const CrashReportClient&) = delete;

  void capture_message(std::string_view text, std::string_view level);
  // A fatal event with the stack of the calling thread.
  void capture_panic(std::string_view message);
  // Waits until every queued upload is done or `timeout` has passed.
  void flush(std::chrono::milliseconds timeout);

 private:
  void capture(nlohmann::json event);
  void write_file(const nlohmann::json& event) const;
  void upload_loop();

  CrashReportSettings settings_;
  std::string store_url_;
  std::string auth_header_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> queue_;
  bool sending_ = false;
  bool closing_ = false;
  std::thread uploader_;
};

}  // namespace keldor
