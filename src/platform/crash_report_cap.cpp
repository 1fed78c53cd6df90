/*
 * Lists the ".json" files of a report folder oldest first and deletes from the front of that list
 * until both the count cap and the byte cap hold.
 */
#include "crash_report_cap.h"

#include <algorithm>
#include <system_error>
#include <tuple>
#include <vector>

namespace keldor {

namespace {

struct Report {
  std::filesystem::file_time_type written;
  std::filesystem::path path;
  std::uintmax_t bytes;
};

// Oldest first; reports written in the same instant by name.
std::vector<Report> reports_in(const std::filesystem::path& directory) {
  std::vector<Report> reports;
  std::error_code error;
  // Constructed with an error code, a folder that cannot be opened yields no entries, so nothing
  // is deleted.
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    if (!entry.is_regular_file(error) || entry.path().extension() != ".json") {
      continue;
    }
    const auto written = entry.last_write_time(error);
    const auto bytes = entry.file_size(error);
    if (!error) {
      reports.push_back({written, entry.path(), bytes});
    }
  }
  // Ties on the write time fall back to the path, so the same folder always gives the same order.
  std::sort(reports.begin(), reports.end(), [](const Report& a, const Report& b) {
    return std::tie(a.written, a.path) < std::tie(b.written, b.path);
  });
  return reports;
}

}  // namespace

void trim_crash_reports(const std::filesystem::path& directory, const CrashReportCap& cap) {
  const std::vector<Report> reports = reports_in(directory);
  std::uintmax_t total = 0;
  for (const Report& report : reports) {
    total += report.bytes;
  }
  std::size_t left = reports.size();
  for (const Report& report : reports) {
    // Both bounds must hold before stopping: with 102 small reports and a cap of 100, the two
    // oldest go; with 3 reports of 8 MiB each, the oldest goes and 16 MiB are left.
    if (left <= cap.max_reports && total <= cap.max_bytes) {
      break;
    }
    std::error_code error;
    std::filesystem::remove(report.path, error);
    // The counts drop whether or not the removal succeeded, so the loop ends after one pass at
    // most.
    total -= report.bytes;
    --left;
  }
}

}  // namespace keldor
