// The real program started over an install laid out as the README's install
// commands leave it (bin/keldor, lib/libkeldor.so), with the engine and the
// files around it as tests make them: what it refuses, and in which words.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "build_identity.h"
#include "immutable_folder.h"
#include "previous_release_install.h"
#include "update_swap.h"
#include "updater.h"

namespace keldor {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr std::string_view kOwnIdentity = KELDOR_BUILD_IDENTITY;
constexpr auto kBound = std::chrono::seconds(60);

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Every name in `folder`, sorted.
std::vector<std::string> names_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Whether a window titled `title` shows on `display` within the bound.
bool window_shows(const std::string& display, const std::string& title) {
  const std::string search =
      "DISPLAY=" + display + " xdotool search --name '^" + title + "$' >/dev/null 2>&1";
  for (const auto end = std::chrono::steady_clock::now() + kBound;
       std::chrono::steady_clock::now() < end;) {
    if (std::system(search.c_str()) == 0) {  // NOLINT(concurrency-mt-unsafe)
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// "version 4.0.0 (build ...)", as the program names a build.
std::string described(std::string_view identity) {
  const auto plus = identity.find('+');
  return "version " + std::string(identity.substr(0, plus)) + " (build " +
         std::string(identity.substr(plus + 1)) + ")";
}

// A virtual display of its own, for the starts that reach a dialog.
class VirtualDisplay {
 public:
  // Other test runs may take the display it picks meanwhile: a few tries.
  VirtualDisplay() {
    for (int attempt = 0; attempt < 3 && name_.empty(); ++attempt) {
      stop();
      try_start();
    }
  }
  ~VirtualDisplay() { stop(); }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  const std::string& name() const { return name_; }  // "" when none started

 private:
  void stop() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }

  void try_start() {
    std::array<int, 2> number{};
    if (::pipe2(number.data(), O_CLOEXEC) != 0) {
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(number[1], 3);
      ::fcntl(3, F_SETFD, 0);  // dup2 onto itself keeps close-on-exec
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, STDERR_FILENO);
      ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "1280x800x24",
               nullptr);
      ::_exit(127);
    }
    ::close(number[1]);
    name_ = read_display_number(number[0]);
    ::close(number[0]);
  }

  // Xvfb writes the number and its line end apart, so one read may see only
  // the number: read to the line end, or a closing pipe would make Xvfb fail
  // on the line end it could not write.
  static std::string read_display_number(int from) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::string text;
    while (!text.ends_with('\n') && text.size() < 16) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      pollfd ready{from, POLLIN, 0};
      std::array<char, 16> chunk{};
      if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) != 1) {
        return {};
      }
      const ssize_t length = ::read(from, chunk.data(), chunk.size());
      if (length <= 0) {
        return {};
      }
      text.append(chunk.data(), static_cast<std::size_t>(length));
    }
    if (text.size() < 2 || !text.ends_with('\n')) {
      return {};
    }
    text.pop_back();
    return ":" + text;
  }

  pid_t pid_ = -1;
  std::string name_;
};

// One start of the program: its standard error and its end.
class Started {
 public:
  Started(pid_t pid, int error) : pid_(pid), error_(error) {}
  ~Started() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(error_);
  }
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;

  pid_t pid() const { return pid_; }

  // What it wrote to standard error until it wrote `needle`, or until it
  // closed the stream or the bound ran out.
  std::string said_until(std::string_view needle) {
    const auto end = std::chrono::steady_clock::now() + kBound;
    while (said_.find(needle) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      pollfd readable{error_, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) != 1) {
        break;
      }
      std::array<char, 4096> chunk{};
      const ssize_t length = ::read(error_, chunk.data(), chunk.size());
      if (length <= 0) {
        break;
      }
      said_.append(chunk.data(), static_cast<std::size_t>(length));
    }
    return said_;
  }

  // Its exit code once it ends within the bound, else -1 (it is killed).
  int exit_code() {
    const auto end = std::chrono::steady_clock::now() + kBound;
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > end) {
        return -1;
      }
      pollfd none{-1, 0, 0};
      ::poll(&none, 0, 10);
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_;
  int error_;
  std::string said_;
};

class StartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prefix_ =
        std::filesystem::temp_directory_path() / ("keldor-start-" + std::to_string(::getpid()));
    for (const char* folder : {"bin", "lib", "home", "run"}) {
      std::filesystem::create_directories(prefix_ / folder);
    }
    std::filesystem::permissions(prefix_ / "run", std::filesystem::perms::owner_all);
    install_afresh();
  }

  // bin/ and lib/ as the install commands leave them, with nothing else.
  void install_afresh() const {
    for (const char* folder : {"bin", "lib"}) {
      std::filesystem::remove_all(prefix_ / folder);
      std::filesystem::create_directories(prefix_ / folder);
    }
    std::filesystem::copy_file(KELDOR_PROGRAM, program());
    std::filesystem::copy_file(KELDOR_ENGINE, engine());
  }
  void TearDown() override { std::filesystem::remove_all(prefix_); }

  std::filesystem::path program() const { return prefix_ / "bin" / "keldor"; }
  std::filesystem::path engine() const { return prefix_ / "lib" / "libkeldor.so"; }
  std::filesystem::path socket() const { return prefix_ / "run" / "com.keldor.keldor.sock"; }

  // Starts `path` as a user would from a terminal, on `display` when given;
  // `held` stops it at its first instruction, for the test to let it go on.
  // Its loader takes the engine from `library_path`, by default the folder
  // the installed program's own search path names.
  Started start(const std::filesystem::path& path, const std::string& display, bool held = false,
                std::filesystem::path library_path = {}) const {
    if (library_path.empty()) {
      library_path = prefix_ / "lib";
    }
    std::array<int, 2> error{};
    EXPECT_EQ(::pipe2(error.data(), O_CLOEXEC), 0);
    const std::vector<std::string> environment = {
        "PATH=/usr/bin:/bin",
        "HOME=" + (prefix_ / "home").string(),
        "XDG_RUNTIME_DIR=" + (prefix_ / "run").string(),
        "XDG_STATE_HOME=" + (prefix_ / "home" / "state").string(),
        "XDG_DATA_HOME=" + (prefix_ / "home" / "data").string(),
        "XDG_CACHE_HOME=" + (prefix_ / "home" / "cache").string(),
        "LD_LIBRARY_PATH=" + library_path.string(),
        "DISPLAY=" + display};
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::dup2(error[1], STDERR_FILENO);
      std::vector<char*> env;
      for (const auto& entry : environment) {
        if (!entry.ends_with('=')) {
          env.push_back(const_cast<char*>(entry.c_str()));
        }
      }
      env.push_back(nullptr);
      if (held) {
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
      }
      std::array<char*, 2> argv{const_cast<char*>(path.c_str()), nullptr};
      ::execve(path.c_str(), argv.data(), env.data());
      ::_exit(127);
    }
    ::close(error[1]);
    return {pid, error[0]};
  }

  // The engine's file as an install of `copy` (program and engine) swaps it
  // in with `engine_file` and the program's own file.
  static void install(const InstalledFiles& copy, const std::filesystem::path& engine_file) {
    UpdateInstall install(copy, {});
    for (const auto& file :
         {std::pair{std::string("keldor"), std::filesystem::path(KELDOR_PROGRAM)},
          {std::string("libkeldor.so"), engine_file}}) {
      install.stage(copy.at(file.first), [&source = file.second](int fd) {
        std::ifstream in(source, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
      });
    }
    install.swap_in();
  }

  // An install of this release cut off once its swap was committed and before
  // either file was renamed in: the program `program_bytes` with `mode` and
  // the engine `engine_file` staged beside the installed pair.
  void plant_committed_install(const std::string& program_bytes, std::filesystem::perms mode,
                               const std::filesystem::path& engine_file) const {
    for (const auto& installed : {program(), engine()}) {
      std::filesystem::create_hard_link(installed, installed.string() + ".update-old");
    }
    const auto staged_program = program().string() + ".update-new";
    std::ofstream(staged_program, std::ios::binary) << program_bytes;
    std::filesystem::permissions(staged_program, mode);
    std::filesystem::copy_file(engine_file, engine().string() + ".update-new");
    std::ofstream(engine().string() + ".update-journal") << "commit";
  }

  std::string refusal(const std::string& engine_build,
                      const std::filesystem::path& engine_file = {}) const {
    return "Keldor does not start: this program is " + described(kOwnIdentity) +
           " but its engine " + (engine_file.empty() ? engine() : engine_file).string() + " is " +
           engine_build + "; install Keldor again\n";
  }

  std::filesystem::path prefix_;
};

struct EngineCase {
  const char* name;
  const char* file;
  std::string said;  // "" for the program's own engine
};

// Before anything else, even before it looks for a display: an engine of
// another build, or of an earlier release that has no identity at all, is
// refused in words naming both, never run and never a loader error.
TEST_F(StartTest, AnEngineOfAnotherBuildIsRefusedInWords) {
  const std::vector<EngineCase> cases = {
      {"another build", KELDOR_ENGINE_OF_ANOTHER_BUILD, "version 4.1.0 (build 0ther8uild)"},
      {"an earlier release", KELDOR_ENGINE_OF_AN_EARLIER_RELEASE,
       "of an earlier version, which does not name its build"},
      {"a doctored identity", KELDOR_ENGINE_OF_A_DOCTORED_IDENTITY,
       R"(version 4.1.0 (build \x1b[2J\x0d\x0a)" + std::string(52, 'x') + "...)"},
      {"its own", KELDOR_ENGINE, ""}};
  for (const auto& c : cases) {
    std::filesystem::copy_file(c.file, engine(), std::filesystem::copy_options::overwrite_existing);
    Started started = start(program(), "");
    const std::string said = started.said_until("\n");
    EXPECT_EQ(started.exit_code(), 1) << c.name;
    if (c.said.empty()) {
      EXPECT_THAT(said, HasSubstr("Keldor needs a graphical display")) << c.name;
    } else {
      EXPECT_EQ(started.said_until("install Keldor again\n"), refusal(c.said)) << c.name;
    }
  }
}

// A renamed copy of bin/keldor, or a second link to it, installs an update of
// both files: bin/keldor is left over an engine of another build, and a start
// of it says so rather than run the mixed pair.
TEST_F(StartTest, AStartOverAnEngineAnotherCopyInstalledIsRefused) {
  const auto other = prefix_ / "bin" / "keldor-other";
  for (const bool hard_link : {false, true}) {
    std::filesystem::copy_file(KELDOR_ENGINE, engine(),
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(other);
    if (hard_link) {
      std::filesystem::create_hard_link(program(), other);
    } else {
      std::filesystem::copy_file(program(), other);
    }
    install({{"keldor", other}, {"libkeldor.so", engine()}}, KELDOR_ENGINE_OF_ANOTHER_BUILD);
    Started started = start(program(), "");
    EXPECT_EQ(started.said_until("install Keldor again\n"),
              refusal("version 4.1.0 (build 0ther8uild)"))
        << hard_link;
    EXPECT_EQ(started.exit_code(), 1) << hard_link;
  }
}

// The program's name made a link to /proc/self/exe while a start is held
// before its first instruction: the start finds its file replaced, restarts
// once, finds it replaced again and refuses in words instead of restarting
// without end.
TEST_F(StartTest, AStartRestartsItselfAtMostOnce) {
  const VirtualDisplay display;
  ASSERT_FALSE(display.name().empty()) << "no virtual display (Xvfb)";
  Started started = start(program(), display.name(), true);
  int status = 0;
  ASSERT_EQ(::waitpid(started.pid(), &status, 0), started.pid());
  ASSERT_TRUE(WIFSTOPPED(status)) << "the start could not be held";
  const auto replacement = prefix_ / "bin" / "keldor.replacement";
  std::filesystem::create_symlink("/proc/self/exe", replacement);
  std::filesystem::rename(replacement, program());
  ASSERT_EQ(::ptrace(PTRACE_DETACH, started.pid(), nullptr, nullptr), 0);
  EXPECT_THAT(started.said_until("start Keldor again\n"),
              HasSubstr("Keldor does not start: " + program().string() +
                        " changed again after it restarted to load the installed files "
                        "afresh; start Keldor again\n"));
}

// While the first copy shows why it does not start (an interrupted update it
// cannot settle), a second launch is not handed over to it: it makes its own
// checks and refuses in its own words, with a non-zero exit.
TEST_F(StartTest, ASecondLaunchDuringARefusalIsRefusedToo) {
  const VirtualDisplay display;
  ASSERT_FALSE(display.name().empty()) << "no virtual display (Xvfb)";
  std::ofstream(engine().string() + ".update-journal") << "commit";
  if (!set_immutable(prefix_ / "lib", true)) {
    GTEST_SKIP() << "this file system cannot make a folder that even root cannot write in";
  }
  constexpr std::string_view kRefused = "may be of two versions\n";
  Started first = start(program(), display.name());
  const std::string first_said = first.said_until(kRefused);
  // Its lead is given up as it refuses.
  for (const auto end = std::chrono::steady_clock::now() + kBound;
       std::filesystem::exists(socket()) && std::chrono::steady_clock::now() < end;) {
    pollfd none{-1, 0, 0};
    ::poll(&none, 0, 10);
  }
  Started second = start(program(), display.name());
  const std::string second_said = second.said_until(kRefused);
  ::kill(second.pid(), SIGTERM);
  ::kill(first.pid(), SIGTERM);
  EXPECT_TRUE(set_immutable(prefix_ / "lib", false));
  EXPECT_THAT(first_said, HasSubstr("Keldor does not start: an interrupted update could not be "
                                    "settled"));
  EXPECT_THAT(second_said, HasSubstr("Keldor does not start: an interrupted update could not be "
                                     "settled"));
  EXPECT_NE(second.exit_code(), 0);
}

// A start over a mixed pair settles an install cut off after its commit and
// restarts to load the new pair; when the program file it restarts cannot be
// run, it says why on standard error and in a dialog where a display is
// reached, else ends with 1 at once: never a crash.
TEST_F(StartTest, ARestartThatFailsSaysWhyAndNeverCrashes) {
  const VirtualDisplay display;
  ASSERT_FALSE(display.name().empty()) << "no virtual display (Xvfb)";
  const struct {
    const char* name;
    std::string program;
    std::filesystem::perms mode;
    const char* reason;
  } cases[] = {
      {"not a program", "not a program\n", std::filesystem::perms(0755), "Exec format error"},
      {"no execute bit", read_file(KELDOR_PROGRAM), std::filesystem::perms(0644),
       "Permission denied"}};
  for (const auto& c : cases) {
    for (const bool on_display : {false, true}) {
      const std::string which = std::string(c.name) + (on_display ? " on a display" : "");
      install_afresh();
      std::filesystem::copy_file(KELDOR_ENGINE_OF_ANOTHER_BUILD, engine(),
                                 std::filesystem::copy_options::overwrite_existing);
      plant_committed_install(c.program, c.mode, KELDOR_ENGINE);
      Started started = start(program(), on_display ? display.name() : "");
      const std::string line =
          "Restart failed: cannot start " + program().string() + ": " + c.reason + "\n";
      EXPECT_THAT(started.said_until(line), HasSubstr(line)) << which;
      if (on_display) {
        EXPECT_TRUE(window_shows(display.name(), "Keldor")) << which;
      } else {
        EXPECT_EQ(started.exit_code(), 1) << which;
      }
    }
  }
}

// The previous release installed this one and was cut off, or still runs,
// with the program renamed in and the engine still staged: a start over that
// mixed pair finishes the install by that release's journal (waiting for it
// while it runs), starts the new pair, and leaves neither that journal nor its
// lock behind.
TEST_F(StartTest, AStartFinishesOrWaitsForThePreviousReleasesInstall) {
  constexpr int kEngineRename = kPreviousReleaseCommitStep + 2;
  const InstalledFiles installed{{"keldor", program()}, {"libkeldor.so", engine()}};
  const std::map<std::string, std::string> new_pair{{"keldor", read_file(KELDOR_PROGRAM)},
                                                    {"libkeldor.so", read_file(KELDOR_ENGINE)}};
  for (const bool running : {false, true}) {
    install_afresh();
    std::filesystem::copy_file(KELDOR_ENGINE_OF_ANOTHER_BUILD, engine(),
                               std::filesystem::copy_options::overwrite_existing);
    std::promise<void> reached;
    std::promise<void> resume;
    std::thread install([&, running] {
      int step = 0;
      previous_release_install(installed, new_pair, [&] {
        if (++step != kEngineRename) {
          return 0;
        }
        reached.set_value();
        if (!running) {
          return 1;  // ended here, as by a kill
        }
        resume.get_future().wait();
        return 0;
      });
    });
    reached.get_future().wait();
    if (!running) {
      install.join();
    }
    Started started = start(program(), "");
    if (running) {
      EXPECT_THAT(started.said_until("this start waits for it"),
                  HasSubstr("Another copy of Keldor is installing an update; this start waits"));
      resume.set_value();
      install.join();
    }
    const std::string said = started.said_until("graphical display");
    EXPECT_THAT(said, HasSubstr("Keldor needs a graphical display")) << running;
    EXPECT_THAT(said, Not(HasSubstr("does not start"))) << running;
    EXPECT_EQ(started.exit_code(), 1) << running;
    EXPECT_TRUE(read_file(engine()) == new_pair.at("libkeldor.so")) << running;
    EXPECT_THAT(names_in(prefix_ / "bin"), ::testing::ElementsAre("keldor")) << running;
    EXPECT_THAT(names_in(prefix_ / "lib"), ::testing::ElementsAre("libkeldor.so")) << running;
  }
}

// A start whose loader was told to take the engine from another folder
// (LD_LIBRARY_PATH) settles and installs in its own folders all the same: an
// install cut off there is finished, the other folder is left alone, and the
// refusal names the engine it loaded.
TEST_F(StartTest, TheInstallFoldersAreTheProgramsOwnWhateverTheLoaderWasTold) {
  const auto elsewhere = prefix_ / "elsewhere";
  std::filesystem::create_directories(elsewhere);
  std::filesystem::copy_file(KELDOR_ENGINE_OF_ANOTHER_BUILD, elsewhere / "libkeldor.so");
  plant_committed_install(read_file(KELDOR_PROGRAM), std::filesystem::perms(0755), KELDOR_ENGINE);
  Started started = start(program(), "", false, elsewhere);
  EXPECT_EQ(started.said_until("install Keldor again\n"),
            refusal("version 4.1.0 (build 0ther8uild)", elsewhere / "libkeldor.so"));
  EXPECT_EQ(started.exit_code(), 1);
  EXPECT_THAT(names_in(prefix_ / "bin"), ::testing::ElementsAre("keldor"));
  EXPECT_THAT(names_in(prefix_ / "lib"), ::testing::ElementsAre("libkeldor.so"));
  EXPECT_THAT(names_in(elsewhere), ::testing::ElementsAre("libkeldor.so"));
  EXPECT_TRUE(read_file(elsewhere / "libkeldor.so") == read_file(KELDOR_ENGINE_OF_ANOTHER_BUILD));
}

// The program and its engine as built carry the stamp an install reads, with
// their one identity; an engine of another build carries its own, and one of
// an earlier release none.
TEST(BuildStamps, TheFilesAsBuiltNameTheirBuild) {
  const struct {
    const char* file;
    std::string identity;
  } cases[] = {{KELDOR_PROGRAM, std::string(kOwnIdentity)},
               {KELDOR_ENGINE, std::string(kOwnIdentity)},
               {KELDOR_ENGINE_OF_ANOTHER_BUILD, "4.1.0+0ther8uild"},
               {KELDOR_ENGINE_OF_AN_EARLIER_RELEASE, ""}};
  for (const auto& c : cases) {
    const int fd = ::open(c.file, O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << c.file;
    const auto size = std::filesystem::file_size(c.file);
    EXPECT_EQ(stamped_build_identity(fd, 0, size), c.identity) << c.file;
    ::close(fd);
  }
}

}  // namespace
}  // namespace keldor
