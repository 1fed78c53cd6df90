#pragma once
// Bounds what crash reports may take on disk: a flood of failures must not
// fill the user's disk. The oldest reports go first.

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace keldor {

struct CrashReportCap {
  std::size_t max_reports = 100;
  std::uintmax_t max_bytes = 16 * 1024 * 1024;
};

// Deletes the oldest reports ("*.json") of `directory` until at most
// `cap.max_reports` are left and they take at most `cap.max_bytes`. Files of
// other kinds are left alone; failures to read or delete are ignored.
void trim_crash_reports(const std::filesystem::path& directory, const CrashReportCap& cap);

}  // namespace keldor
