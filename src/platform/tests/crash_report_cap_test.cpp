// What crash reports may take on disk: the oldest go first once there are
// too many of them or they take too much.

#include "crash_report_cap.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <string>

#include "crash_report_client.h"

namespace keldor {
namespace {

namespace fs = std::filesystem;

// Each test gets a folder named by process id and test name, so tests running at the same time
// never share one.
class CrashReportFolder : public testing::Test {
 protected:
  void SetUp() override {
    directory_ =
        fs::temp_directory_path() / ("keldor-crash-cap-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left behind by a killed run of the same test is cleared before use.
    fs::remove_all(directory_);
    fs::create_directories(directory_);
  }
  void TearDown() override { fs::remove_all(directory_); }

  // A file of `bytes` bytes written `age` seconds before the newest.
  void write(const std::string& name, std::size_t bytes, int age) {
    std::ofstream(directory_ / name) << std::string(bytes, 'x');
    // Ages count back from now_, which is fixed once per fixture, so the write-time order holds
    // however slowly the files are written.
    fs::last_write_time(directory_ / name, now_ - std::chrono::seconds(age));
  }

  std::set<std::string> names() const {
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(directory_)) {
      found.insert(entry.path().filename().string());
    }
    return found;
  }

  fs::path directory_;
  const fs::file_time_type now_ = fs::file_time_type::clock::now();
};

TEST_F(CrashReportFolder, OldestReportsGoFirstUntilCountAndSizeFit) {
  const struct {
    const char* name;
    CrashReportCap cap;
    std::set<std::string> left;
  } cases[] = {
      {"within both", {5, 1000}, {"a.json", "b.json", "c.json", "d.json", "notes.txt"}},
      {"too many", {2, 1000}, {"c.json", "d.json", "notes.txt"}},
      // c and d take 250 bytes: only d (50) fits 100.
      {"too large", {5, 100}, {"d.json", "notes.txt"}},
      {"nothing fits", {5, 10}, {"notes.txt"}},
  };
  // The files are written again for every case because the previous trim deleted some of them, and
  // rewriting also resets their times.
  for (const auto& c : cases) {
    write("b.json", 100, 30);
    write("a.json", 100, 40);
    write("c.json", 200, 20);
    write("d.json", 50, 10);
    // notes.txt is older and larger than every report yet stays in every case, so only .json files
    // count towards either limit.
    write("notes.txt", 5000, 50);
    trim_crash_reports(directory_, c.cap);
    EXPECT_EQ(names(), c.left) << c.name;
  }
}

TEST_F(CrashReportFolder, TheClientKeepsNoMoreThanTheCap) {
  CrashReportSettings settings;
  settings.directory = directory_;
  CrashReportClient client(std::move(settings));
  // The default count limit; capturing 20 more messages than that must still leave exactly that
  // many files in the folder.
  const std::size_t cap = CrashReportCap{}.max_reports;
  for (std::size_t i = 0; i < cap + 20; ++i) {
    client.capture_message("Get Hands From Node Error", "error");
  }
  EXPECT_EQ(names().size(), cap);
}

}  // namespace
}  // namespace keldor
