// Two real processes: the second launch hands its arguments to the first and
// ends; what is not a launch of ours never reaches the first.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "single_instance.h"

namespace {

class Probe {
 public:
  explicit Probe(const std::vector<std::string>& arguments) {
    int pipe_fds[2];
    EXPECT_EQ(::pipe2(pipe_fds, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
    std::vector<std::string> all = {SINGLE_INSTANCE_PROBE};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(all.size() + 1);
    for (auto& argument : all) {
      argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid_, SINGLE_INSTANCE_PROBE, &actions, nullptr, argv.data(), environ),
              0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[1]);
    out_ = pipe_fds[0];
  }
  ~Probe() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(out_);
  }
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;

  // The next line, or "" after `timeout_ms` without one.
  std::string line(int timeout_ms = 10000) {
    std::string text;
    char c = 0;
    pollfd watch{out_, POLLIN, 0};
    while (::poll(&watch, 1, timeout_ms) == 1 && ::read(out_, &c, 1) == 1) {
      if (c == '\n') {
        return text;
      }
      text += c;
    }
    return text;
  }
  int wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }
  // The exit status, or nothing while the process still runs after `timeout`.
  std::optional<int> wait_for(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return status;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
  }
  void kill() {
    ::kill(pid_, SIGKILL);
    wait();
  }
  void signal(int number) const { ::kill(pid_, number); }
  // Stops the process and returns once every thread of it has stopped.
  void stop() const {
    ::kill(pid_, SIGSTOP);
    int status = 0;
    ::waitpid(pid_, &status, WUNTRACED);
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
};

void send_raw(const std::string& socket_path, const std::string& data) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socket_path.c_str(), sizeof(address.sun_path) - 1);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
    ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    ::shutdown(fd, SHUT_WR);
    char answer[8];
    ::recv(fd, answer, sizeof(answer), 0);  // waits until the listener closes it
  }
  ::close(fd);
}

// Writes a valid launch message one byte at a time, as a stuck or hostile
// client would, for as long as the listener keeps the connection; a message
// this long takes it about 20 s.
class SlowWriter {
 public:
  explicit SlowWriter(const std::string& socket_path) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket_path.c_str(), sizeof(address.sun_path) - 1);
    EXPECT_EQ(::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    connected_ = std::chrono::steady_clock::now();
    thread_ = std::thread([this] {
      const std::string message =
          R"({"id":"com.keldor.keldor","args":["slow"],"cwd":"/"})" + std::string(50, ' ');
      for (const char c : message) {
        if (stop_ || ::send(fd_, &c, 1, MSG_NOSIGNAL) != 1) {
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
      }
      cut_off_ = std::chrono::steady_clock::now();
      done_ = true;
    });
  }
  ~SlowWriter() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  SlowWriter(const SlowWriter&) = delete;
  SlowWriter& operator=(const SlowWriter&) = delete;

  // How long after connecting the listener cut it off (the writer notices at
  // its next byte); nothing while it still writes after `timeout`.
  std::optional<std::chrono::milliseconds> cut_off_after(std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done_ && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!done_) {
      return std::nullopt;
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(cut_off_ - connected_);
  }

 private:
  int fd_ = -1;
  std::chrono::steady_clock::time_point connected_;
  std::chrono::steady_clock::time_point cut_off_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> done_{false};
  std::thread thread_;
};

// How the clients of a crowd behave: none of them is a launch.
enum class Manner {
  silent,  // connects and writes nothing
  slow,    // writes a launch message a byte at a time
  full,    // writes all a message may hold at once and never ends it
};

// Many clients of the guard's socket, driven together by one thread in steps
// of 0.2 s. A client the listener's queue has no room for tries again at the
// next step, so the whole crowd gets in as soon as the listener lets it.
class Crowd {
 public:
  Crowd(std::string socket_path, Manner manner, std::size_t size)
      : socket_path_(std::move(socket_path)), manner_(manner), clients_(size) {
    thread_ = std::thread([this] {
      while (!stop_) {
        for (Client& client : clients_) {
          step(client);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
      }
    });
  }
  ~Crowd() {
    stop_ = true;
    thread_.join();
    for (const Client& client : clients_) {
      ::close(client.fd);
    }
  }
  Crowd(const Crowd&) = delete;
  Crowd& operator=(const Crowd&) = delete;

 private:
  struct Client {
    int fd = -1;
    std::size_t sent = 0;
  };

  void step(Client& client) const {
    if (client.fd < 0 && !connect(client)) {
      return;
    }
    static const std::string slow_message =
        R"({"id":"com.keldor.keldor","args":["crowd"],"cwd":"/"})" + std::string(200, ' ');
    static const std::string full_message(keldor::SingleInstance::kMessageLimit, ' ');
    const std::string_view message = manner_ == Manner::slow   ? slow_message
                                     : manner_ == Manner::full ? full_message
                                                               : std::string_view();
    if (client.sent < message.size()) {
      const std::size_t piece = manner_ == Manner::full ? message.size() - client.sent : 1;
      const ssize_t sent =
          ::send(client.fd, message.data() + client.sent, piece, MSG_DONTWAIT | MSG_NOSIGNAL);
      client.sent += static_cast<std::size_t>(std::max<ssize_t>(sent, 0));
    }
  }

  bool connect(Client& client) const {
    client.fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket_path_.c_str(), sizeof(address.sun_path) - 1);
    if (::connect(client.fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
      client.sent = 0;
      return true;
    }
    ::close(client.fd);
    client.fd = -1;
    return false;
  }

  std::string socket_path_;
  Manner manner_;
  std::vector<Client> clients_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        std::filesystem::temp_directory_path() / ("keldor-instance-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    socket_ = (folder_ / "keldor.sock").string();
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_;
  std::string socket_;
};

TEST_F(SingleInstanceTest, ASecondLaunchHandsItsArgumentsToTheFirst) {
  Probe first({socket_});
  ASSERT_EQ(first.line(), "primary");
  struct stat info {};
  ASSERT_EQ(::stat(socket_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600U);

  Probe second({socket_, "keldor://open?spot=1", "--flag"});
  EXPECT_EQ(second.line(), "handed over");
  const int status = second.wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(first.line(), R"(received ["keldor://open?spot=1","--flag"] /probe)");
}

TEST_F(SingleInstanceTest, ArgumentsThatAreNotUtf8AreHandedOverWithTheBadBytesReplaced) {
  Probe first({socket_});
  ASSERT_EQ(first.line(), "primary");
  Probe second({socket_, "keldor://\xff\xfe"});
  EXPECT_EQ(second.line(), "handed over");
  const int status = second.wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(first.line(), "received [\"keldor://\uFFFD\uFFFD\"] /probe");
}

// The second launch ends within the hand-over bound with one line, and the
// running instance never receives what it was not given.
TEST_F(SingleInstanceTest, ALaunchThatCannotHandOverSaysSoAndEnds) {
  Probe first({socket_});
  ASSERT_EQ(first.line(), "primary");
  {
    Probe oversize(
        {socket_, "keldor://" + std::string(keldor::SingleInstance::kMessageLimit, 'a')});
    EXPECT_EQ(oversize.line(), keldor::launch_line(keldor::Launch::too_long));
    const int status = oversize.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
  }
  first.stop();
  {
    Probe stuck({socket_, "while stopped"});
    EXPECT_EQ(stuck.line(), keldor::launch_line(keldor::Launch::not_answering));
    const int status = stuck.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
  }
  first.signal(SIGCONT);
  Probe after({socket_, "after"});
  EXPECT_EQ(after.line(), "handed over");
  EXPECT_EQ(first.line(), R"(received ["after"] /probe)");
}

TEST_F(SingleInstanceTest, WithoutARuntimeFolderEveryLaunchRunsAtOnce) {
  const std::string nowhere = (folder_ / "missing" / "keldor.sock").string();
  Probe first({nowhere});
  EXPECT_EQ(first.line(2000), "primary");
  Probe second({nowhere, "x"});
  EXPECT_EQ(second.line(2000), "primary");
}

TEST_F(SingleInstanceTest, WhatIsNotALaunchOfOursIsIgnored) {
  Probe first({socket_});
  ASSERT_EQ(first.line(), "primary");
  send_raw(socket_, R"({"id":"org.other.app","args":["x"],"cwd":"/"})");
  send_raw(socket_, "not json");
  send_raw(socket_, R"({"id":"com.keldor.keldor","args":[1],"cwd":"/"})");
  send_raw(socket_, R"({"id":"com.keldor.keldor","args":[")" +
                        std::string(keldor::SingleInstance::kMessageLimit, 'a') +
                        R"("],"cwd":"/"})");
  Probe second({socket_, "after"});
  EXPECT_EQ(second.line(), "handed over");
  // The next line the first instance prints is the real launch's.
  EXPECT_EQ(first.line(), R"(received ["after"] /probe)");
}

// The message bound counts from the connection, not per read: the writer is
// cut off well before its message would end, and the launch waiting behind it
// is taken within its own hand-over bound.
TEST_F(SingleInstanceTest, AClientTricklingItsMessageIsCutOffAndTheNextLaunchGetsThrough) {
  Probe first({socket_});
  ASSERT_EQ(first.line(), "primary");
  const SlowWriter writer(socket_);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  Probe second({socket_, "behind the writer"});
  EXPECT_EQ(second.line(), "handed over");
  EXPECT_EQ(first.line(), R"(received ["behind the writer"] /probe)");
  const auto cut_off = writer.cut_off_after(std::chrono::seconds(2));
  ASSERT_TRUE(cut_off.has_value()) << "still writing";
  EXPECT_GE(*cut_off, keldor::SingleInstance::kMessageBound);
}

// However a client behaves, the program's end does not wait on it, and the
// socket file goes with the program.
TEST_F(SingleInstanceTest, TheFirstInstanceEndsAtOnceWhileAClientIsHalfWayThroughAMessage) {
  Probe first({socket_});
  ASSERT_EQ(first.line(), "primary");
  const SlowWriter writer(socket_);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  first.signal(SIGTERM);
  const auto status = first.wait_for(std::chrono::seconds(1));
  ASSERT_TRUE(status.has_value()) << "still running 1 s after SIGTERM";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  EXPECT_FALSE(std::filesystem::exists(socket_));
}

struct CrowdCase {
  const char* name;
  Manner manner;
  std::size_t size;
};

void PrintTo(const CrowdCase& crowd, std::ostream* out) {
  *out << crowd.name;
}

class SingleInstanceCrowdTest : public SingleInstanceTest,
                                public ::testing::WithParamInterface<CrowdCase> {};

// Whatever the other clients do, a launch behind them is handed over within
// its own bound, and the program still ends at once with all of them open.
TEST_P(SingleInstanceCrowdTest, ALaunchIsHandedOverWhateverOtherClientsDo) {
  Probe first({socket_});
  ASSERT_EQ(first.line(), "primary");
  const Crowd crowd(socket_, GetParam().manner, GetParam().size);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const std::string link = std::string("keldor://open?spot=") + GetParam().name;
  Probe second({socket_, link});
  EXPECT_EQ(second.line(), "handed over");
  EXPECT_EQ(first.line(), "received [\"" + link + "\"] /probe");

  first.signal(SIGTERM);
  const auto status = first.wait_for(std::chrono::seconds(1));
  ASSERT_TRUE(status.has_value()) << "still running 1 s after SIGTERM";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

INSTANTIATE_TEST_SUITE_P(Crowds, SingleInstanceCrowdTest,
                         ::testing::Values(CrowdCase{"two_silent", Manner::silent, 2},
                                           CrowdCase{"many_silent", Manner::silent, 200},
                                           CrowdCase{"slow_writers", Manner::slow, 50},
                                           CrowdCase{"full_messages", Manner::full, 20}),
                         [](const ::testing::TestParamInfo<CrowdCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(SingleInstanceTest, ALaunchAfterTheFirstDiedBecomesTheFirst) {
  {
    Probe first({socket_});
    ASSERT_EQ(first.line(), "primary");
    first.kill();  // leaves its socket file behind
  }
  Probe next({socket_});
  EXPECT_EQ(next.line(), "primary");
  Probe later({socket_, "x"});
  EXPECT_EQ(later.line(), "handed over");
  EXPECT_EQ(next.line(), R"(received ["x"] /probe)");
}

}  // namespace
