// A child process fails; from outside we check what it leaves behind: exactly
// one report file, the solver state attached once set-up has run, and nothing
// on its error stream.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

namespace {

using nlohmann::json;

// Everything the parent learns from one child: its wait status, its captured error stream and
// every parsed report file.
struct ProbeRun {
  int status = 0;
  std::string error_stream;
  std::vector<json> reports;
};

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// `environment` adds NAME=VALUE entries to this process's own.
ProbeRun run_probe(const std::string& mode, const std::vector<std::string>& environment = {}) {
  // The folder name includes the mode and this process's id, so each mode in a run gets its own
  // folder.
  const auto folder = std::filesystem::temp_directory_path() /
                      ("keldor-crash-" + mode + "-" + std::to_string(getpid()));
  // Clears what an earlier run with the same id may have left behind.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto reports = folder / "reports";
  const auto stderr_path = folder / "stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's descriptor 2 is opened on a file, so the tests can require that nothing was
  // written there.
  posix_spawn_file_actions_addopen(&actions, 2, stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  std::string program = PANIC_PROBE;
  std::string folder_argument = reports.string();
  std::string mode_argument = mode;
  char* argv[] = {program.data(), folder_argument.data(), mode_argument.data(), nullptr};
  // The strings are copied into entries so the pointers in env stay valid until posix_spawn
  // returns. The added entries come before the inherited ones, so a lookup that takes the first
  // match sees the added value.
  std::vector<std::string> entries(environment);
  std::vector<char*> env;
  env.reserve(entries.size());
  for (auto& entry : entries) {
    env.push_back(entry.data());
  }
  for (char** entry = environ; *entry != nullptr; ++entry) {
    env.push_back(*entry);
  }
  env.push_back(nullptr);
  pid_t child = 0;
  ProbeRun run;
  EXPECT_EQ(posix_spawn(&child, program.c_str(), &actions, nullptr, argv, env.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  // A probe that hangs is a failure, not a test that never ends.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // WNOHANG returns 0 while the child still runs. Polling every 20 ms gives about 1000 checks
  // before the 20 s deadline.
  while (waitpid(child, &run.status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &run.status, 0);
      ADD_FAILURE() << mode << ": still running after 20 s";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  run.error_stream = read_file(stderr_path);
  // A child that never created the folder leaves no reports, and the test sees an empty list.
  if (std::filesystem::exists(reports)) {
    for (const auto& item : std::filesystem::directory_iterator(reports)) {
      // A leftover .partial file, or any other non-JSON name, fails here. The loop still tries to
      // parse it.
      EXPECT_EQ(item.path().extension(), ".json") << item.path();
      run.reports.push_back(json::parse(read_file(item.path())));
    }
  }
  std::filesystem::remove_all(folder);
  return run;
}

// Only a death by SIGABRT counts, which is how abort_panic_hook ends the process.
bool aborted(int status) {
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT;
}

// A panic on a worker thread and an uncaught exception take the same path, so both are checked
// against the same expectations.
TEST(CrashReport, APanicAfterSetUpLeavesOneReportWithTheSolverState) {
  for (const auto& [mode, message] : std::vector<std::pair<std::string, std::string>>{
           {"worker-panic", "panic on a worker"}, {"uncaught-exception", "nobody caught this"}}) {
    const auto run = run_probe(mode);
    EXPECT_TRUE(aborted(run.status)) << mode;
    EXPECT_EQ(run.error_stream, "") << mode;
    ASSERT_EQ(run.reports.size(), 1U) << mode;
    const auto& report = run.reports[0];
    EXPECT_EQ(report["level"], "fatal");
    EXPECT_EQ(report["release"], "Keldor@4.0.0");
    EXPECT_EQ(report["message"]["formatted"], message);
    EXPECT_FALSE(report["exception"]["stacktrace"]["frames"].empty());
    const auto& state = report["extra"]["post_flop_starting_params"];
    // The probe has run set-up but built no tree, so the attached entry shows an unbuilt tree and
    // no actions.
    EXPECT_EQ(state["game_tree_built"], false) << report;
    EXPECT_EQ(state["actions"], json::array());
    EXPECT_TRUE(state.contains("starting_params"));
  }
}

// Before set-up, the registry does not exist, and the hook returns without adding the key.
TEST(CrashReport, APanicBeforeSetUpHasNoSolverState) {
  const auto run = run_probe("before-setup");
  EXPECT_TRUE(aborted(run.status));
  EXPECT_EQ(run.error_stream, "");
  ASSERT_EQ(run.reports.size(), 1U);
  EXPECT_FALSE(run.reports[0]["extra"].contains("post_flop_starting_params"));
}

TEST(CrashReport, APanicWhoseTextIsNotUtf8IsReportedAndEndsTheProcess) {
  const auto run = run_probe("invalid-utf8");
  EXPECT_TRUE(aborted(run.status));
  ASSERT_EQ(run.reports.size(), 1U);
  // The undecodable bytes are expected to appear as two U+FFFD replacement characters, while the
  // rest of the text stays as it was.
  EXPECT_EQ(run.reports[0]["message"]["formatted"], "cannot write /home/\uFFFD\uFFFD/keldor");
}

// Links that open Keldor are a convenience: a folder where the desktop entry
// belongs costs one line, not the start.
TEST(CrashReport, ALinkHandlerThatCannotBeWrittenDoesNotStopSetUp) {
  const auto data =
      std::filesystem::temp_directory_path() / ("keldor-data-" + std::to_string(getpid()));
  // A directory in the desktop file's place makes writing that file fail.
  std::filesystem::create_directories(data / "applications" / "keldor-url-handler.desktop");
  const auto run = run_probe("scheme-registration", {"XDG_DATA_HOME=" + data.string()});
  std::filesystem::remove_all(data);
  // Despite that failure, the child must exit normally with status 0 and leave no report.
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
  EXPECT_TRUE(run.reports.empty());
  EXPECT_THAT(run.error_stream, ::testing::MatchesRegex("Keldor links \\(keldor://\\) will not "
                                                        "open Keldor: cannot write [^\n]*\n"));
}

TEST(CrashReport, AFatalSignalLeavesAMinimalReportAndEndsTheProcessWithIt) {
  const auto run = run_probe("segfault");
  // The handler restores the default action and raises the signal again, so the parent sees
  // SIGSEGV.
  EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGSEGV) << run.status;
  EXPECT_EQ(run.error_stream, "");
  ASSERT_EQ(run.reports.size(), 1U);
  const auto& report = run.reports[0];
  EXPECT_EQ(report["level"], "fatal");
  EXPECT_EQ(report["release"], "Keldor@4.0.0");
  EXPECT_EQ(report["message"]["formatted"], "fatal signal SIGSEGV");
  // The timestamp is written as plain seconds, so it parses as an unsigned number.
  EXPECT_TRUE(report["timestamp"].is_number_unsigned());
  EXPECT_FALSE(report["exception"]["stacktrace"]["frames"].empty());
}

TEST(CrashReport, TwoThreadsPanickingLeaveOneReport) {
  // The second panicking thread waits on the flag, so only the first one reports.
  const auto run = run_probe("two-panics");
  EXPECT_TRUE(aborted(run.status));
  EXPECT_EQ(run.reports.size(), 1U);
}

TEST(CrashReport, AMessageCarriesTheSameAttachmentAndTheProcessGoesOn) {
  const auto run = run_probe("message");
  // A captured message is sent at the error level, and the child still exits normally with status
  // 0.
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0);
  ASSERT_EQ(run.reports.size(), 1U);
  EXPECT_EQ(run.reports[0]["level"], "error");
  EXPECT_EQ(run.reports[0]["message"]["formatted"], "Tree Size Estimation Error");
  EXPECT_EQ(run.reports[0]["extra"]["post_flop_starting_params"]["game_tree_built"], false);
}

}  // namespace
