// Two real processes: the second launch hands its arguments to the first and
// ends; what is not a launch of ours never reaches the first.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "launch_server.h"
#include "single_instance.h"

namespace {

// The next line on `fd`, or "" after `timeout_ms` without one.
std::string line_from(int fd, int timeout_ms) {
  std::string text;
  char c = 0;
  pollfd watch{fd, POLLIN, 0};
  while (::poll(&watch, 1, timeout_ms) == 1 && ::read(fd, &c, 1) == 1) {
    if (c == '\n') {
      return text;
    }
    text += c;
  }
  return text;
}

class Probe {
 public:
  explicit Probe(const std::vector<std::string>& arguments) {
    int out_fds[2];
    int error_fds[2];
    EXPECT_EQ(::pipe2(out_fds, O_CLOEXEC), 0);
    EXPECT_EQ(::pipe2(error_fds, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out_fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, error_fds[1], 2);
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
    ::close(out_fds[1]);
    ::close(error_fds[1]);
    out_ = out_fds[0];
    error_ = error_fds[0];
  }
  ~Probe() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    // What no test read goes to the test's own output, a sanitizer's report
    // among it.
    char buffer[4096];
    for (ssize_t got = 0; (got = ::read(error_, buffer, sizeof(buffer))) > 0;) {
      std::fwrite(buffer, 1, static_cast<std::size_t>(got), stderr);
    }
    ::close(out_);
    ::close(error_);
  }
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;

  // The next line, or "" after `timeout_ms` without one.
  std::string line(int timeout_ms = 10000) const { return line_from(out_, timeout_ms); }
  // The same of standard error.
  std::string error_line(int timeout_ms = 10000) const { return line_from(error_, timeout_ms); }
  pid_t pid() const { return pid_; }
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
  int error_ = -1;
};

constexpr uid_t kOtherUser = 65534;  // "nobody"

// The address of the socket at `socket_path`, which the tests keep short
// enough for it.
sockaddr_un address_of(const std::string& socket_path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  EXPECT_LT(socket_path.size(), sizeof(address.sun_path)) << socket_path;
  socket_path.copy(address.sun_path, sizeof(address.sun_path) - 1);
  return address;
}

// A client connected to the guard's socket, or -1, also when the socket's
// queue is full: the connecting never waits.
int connected(const std::string& socket_path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  const sockaddr_un address = address_of(socket_path);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, 0);
  return fd;
}

void send_message(int fd, const std::string& data) {
  ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
  ::shutdown(fd, SHUT_WR);
}

// What the listener answers on `fd` until it closes it; "" after `timeout_ms`.
std::string answer_on(int fd, int timeout_ms) {
  std::string answer;
  char buffer[64];
  pollfd watch{fd, POLLIN, 0};
  for (ssize_t got = 0;
       ::poll(&watch, 1, timeout_ms) == 1 && (got = ::recv(fd, buffer, sizeof(buffer), 0)) > 0;) {
    answer.append(buffer, static_cast<std::size_t>(got));
  }
  return answer;
}

void send_raw(const std::string& socket_path, const std::string& data) {
  const int fd = connected(socket_path);
  if (fd >= 0) {
    send_message(fd, data);
    answer_on(fd, -1);  // waits until the listener closes it
  }
  ::close(fd);
}

std::string launch_message(const std::string& argument) {
  return R"({"id":"com.keldor.keldor","args":[")" + argument + R"("],"cwd":"/"})";
}

struct PlantedOptions {
  std::optional<uid_t> user;
  bool cut_off_first = false;  // closes its first client unread, as one short of room
};

// A process that holds the guard at a socket path as another program might:
// the lock and a listening socket, both made before it takes on `user` (when
// given), so that the socket answers as that user. Reports each message it
// gets, one a line, and acknowledges it as the guard does.
class PlantedListener {
 public:
  PlantedListener(const std::string& socket_path, PlantedOptions options) {
    int report_fds[2];
    EXPECT_EQ(::pipe2(report_fds, O_CLOEXEC), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(report_fds[0]);
      serve(socket_path, options, report_fds[1]);
    }
    ::close(report_fds[1]);
    report_ = report_fds[0];
    EXPECT_EQ(line_from(report_, 10000), "listening");
  }
  ~PlantedListener() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    ::close(report_);
  }
  PlantedListener(const PlantedListener&) = delete;
  PlantedListener& operator=(const PlantedListener&) = delete;

  // The next message it got, or "" after `timeout_ms` without one.
  std::string received(int timeout_ms = 10000) const { return line_from(report_, timeout_ms); }

 private:
  [[noreturn]] static void serve(const std::string& socket_path, PlantedOptions options,
                                 int report) {
    const int lock = ::open((socket_path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = address_of(socket_path);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0 || listener < 0 ||
        ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        (options.user && (::setgid(*options.user) != 0 || ::setuid(*options.user) != 0)) ||
        ::listen(listener, 16) != 0 || ::write(report, "listening\n", 10) != 10) {
      ::_exit(1);
    }
    for (bool first = true;; first = false) {
      const int client = ::accept(listener, nullptr, nullptr);
      if (!(first && options.cut_off_first)) {
        std::string message;
        char buffer[4096];
        for (ssize_t got = 0; (got = ::read(client, buffer, sizeof(buffer))) > 0;) {
          message.append(buffer, static_cast<std::size_t>(got));
        }
        if (!message.empty()) {
          message += '\n';
          ::write(report, message.data(), message.size());
          ::send(client, "ok", 2, MSG_NOSIGNAL);
        }
      }
      ::close(client);
    }
  }

  pid_t pid_ = -1;
  int report_ = -1;
};

// Writes a valid launch message one byte at a time, as a stuck or hostile
// client would, for as long as the listener keeps the connection; a message
// this long takes it about 20 s.
class SlowWriter {
 public:
  explicit SlowWriter(const std::string& socket_path) : fd_(connected(socket_path)) {
    EXPECT_GE(fd_, 0);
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
    const sockaddr_un address = address_of(socket_path_);
    if (::connect(client.fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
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

// The test's folder stands for the runtime folder and, for the probes, for
// the temporary folder that holds the guard's own folder when it must.
class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        std::filesystem::temp_directory_path() / ("keldor-instance-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
    socket_ = (folder_ / "keldor.sock").string();
    if (const char* temporary = std::getenv("TMPDIR")) {
      temporary_ = temporary;
    }
    ::setenv("TMPDIR", folder_.c_str(), 1);
  }
  void TearDown() override {
    if (temporary_) {
      ::setenv("TMPDIR", temporary_->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
    std::filesystem::remove_all(folder_);
  }

  // Where a launch keeps the guard when the runtime folder cannot.
  std::filesystem::path own_folder() const {
    return folder_ / ("com.keldor.keldor-" + std::to_string(::geteuid()));
  }

  std::filesystem::path folder_;
  std::string socket_;
  std::optional<std::string> temporary_;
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

// The crowd connects while the first instance is stopped, so that its listener
// finds all of it at once: 100 silent clients, 30 real launches, 100 more
// silent ones. Every launch is handed over; none is cut off for those behind.
TEST_F(SingleInstanceTest, ACrowdArrivingAtOnceLosesNoLaunch) {
  Probe first({socket_});
  ASSERT_EQ(first.line(), "primary");
  first.stop();
  std::vector<int> silent;
  const auto connect_silent = [&silent, this] {
    for (int i = 0; i < 100; ++i) {
      silent.push_back(connected(socket_));
      EXPECT_GE(silent.back(), 0);
    }
  };
  connect_silent();
  std::vector<std::unique_ptr<Probe>> launches;
  std::set<std::string> sent;
  for (int i = 0; i < 30; ++i) {
    const std::string link = "keldor://open?spot=" + std::to_string(i);
    launches.push_back(std::make_unique<Probe>(std::vector<std::string>{socket_, link}));
    sent.insert("received [\"" + link + "\"] /probe");
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  connect_silent();
  first.signal(SIGCONT);
  for (const auto& launch : launches) {
    EXPECT_EQ(launch->line(), "handed over");
  }
  std::set<std::string> received;
  for (std::size_t i = 0; i < sent.size(); ++i) {
    received.insert(first.line());
  }
  EXPECT_EQ(received, sent);
  for (const int fd : silent) {
    ::close(fd);
  }
}

// The descriptor `pid` would open next.
rlim_t lowest_free_descriptor(pid_t pid) {
  std::set<rlim_t> open;
  for (const auto& entry :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
    open.insert(std::stoul(entry.path().filename().string()));
  }
  rlim_t fd = 0;
  while (open.count(fd) != 0) {
    ++fd;
  }
  return fd;
}

// With no descriptor to spare the listener cannot take a client: it goes on
// listening, and takes the client that waited as soon as it has one again.
TEST_F(SingleInstanceTest, AListenerOutOfDescriptorsTakesItsClientsOnceItHasSomeAgain) {
  Probe first({socket_});
  ASSERT_EQ(first.line(), "primary");
  rlimit usual{};
  ASSERT_EQ(::prlimit(first.pid(), RLIMIT_NOFILE, nullptr, &usual), 0);
  // Every descriptor it may have is taken; those it has stay usable.
  const rlimit full{lowest_free_descriptor(first.pid()), usual.rlim_max};
  ASSERT_EQ(::prlimit(first.pid(), RLIMIT_NOFILE, &full, nullptr), 0);
  const int waiting = connected(socket_);
  ASSERT_GE(waiting, 0);
  send_message(waiting, launch_message("waiting"));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the listener tries it
  ASSERT_EQ(::prlimit(first.pid(), RLIMIT_NOFILE, &usual, nullptr), 0);
  EXPECT_EQ(answer_on(waiting, 10000), keldor::LaunchServer::kAcknowledgement);
  ::close(waiting);
  EXPECT_EQ(first.line(), R"(received ["waiting"] /)");

  Probe later({socket_, "later"});
  EXPECT_EQ(later.line(), "handed over");
  EXPECT_EQ(first.line(), R"(received ["later"] /probe)");
}

// A running instance that cuts a launch off, as one short of room may, gets it
// on the launch's second try.
TEST_F(SingleInstanceTest, ALaunchCutOffOnceTriesAgain) {
  const PlantedListener listener(socket_, {std::nullopt, true});
  Probe launch({socket_, "again"});
  EXPECT_EQ(launch.line(), "handed over");
  EXPECT_EQ(listener.received(), R"({"args":["again"],"cwd":"/probe","id":"com.keldor.keldor"})");
}

TEST_F(SingleInstanceTest, ALaunchGivesNothingToAnInstanceOfAnotherUser) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "an instance of another user needs this test to run as root";
  }
  const PlantedListener other(socket_, {kOtherUser, false});
  Probe launch({socket_, "keldor://private"});
  EXPECT_EQ(launch.line(), keldor::launch_line(keldor::Launch::other_user));
  const int status = launch.wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
  EXPECT_EQ(other.received(1000), "");
}

// A link planted at the lock's name is never followed: the launches keep the
// guard in their own folder instead.
TEST_F(SingleInstanceTest, ALinkAtTheLockIsNeverFollowed) {
  const std::filesystem::path target = folder_ / "target";
  std::filesystem::create_symlink(target, socket_ + ".lock");
  Probe first({socket_});
  EXPECT_EQ(first.line(), "primary");
  Probe second({socket_, "x"});
  EXPECT_EQ(second.line(), "handed over");
  EXPECT_EQ(first.line(), R"(received ["x"] /probe)");
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(target)));
}

struct LeftoverCase {
  const char* name;
  void (*plant)(const std::filesystem::path& socket);
};

void PrintTo(const LeftoverCase& leftover, std::ostream* out) {
  *out << leftover.name;
}

class SingleInstanceLeftoverTest : public SingleInstanceTest,
                                   public ::testing::WithParamInterface<LeftoverCase> {};

// Whatever has the socket's name when the first launch takes the lock is
// replaced by its socket.
TEST_P(SingleInstanceLeftoverTest, WhatHasTheSocketsNameIsReplaced) {
  GetParam().plant(socket_);
  Probe first({socket_});
  ASSERT_EQ(first.line(), "primary");
  struct stat info {};
  ASSERT_EQ(::lstat(socket_.c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  Probe second({socket_, "x"});
  EXPECT_EQ(second.line(), "handed over");
  EXPECT_EQ(first.line(), R"(received ["x"] /probe)");
}

INSTANTIATE_TEST_SUITE_P(Leftovers, SingleInstanceLeftoverTest,
                         ::testing::Values(LeftoverCase{"file",
                                                        [](const std::filesystem::path& socket) {
                                                          std::fclose(
                                                              std::fopen(socket.c_str(), "w"));
                                                        }},
                                           LeftoverCase{"folder",
                                                        [](const std::filesystem::path& socket) {
                                                          std::filesystem::create_directory(socket);
                                                        }},
                                           LeftoverCase{"folder_with_a_file",
                                                        [](const std::filesystem::path& socket) {
                                                          std::filesystem::create_directory(socket);
                                                          std::fclose(std::fopen(
                                                              (socket / "a").c_str(), "w"));
                                                        }}),
                         [](const ::testing::TestParamInfo<LeftoverCase>& info) {
                           return std::string(info.param.name);
                         });

struct RuntimeFolderCase {
  const char* name;
  std::optional<std::filesystem::perms> permissions;  // nothing: the folder is missing
  bool of_another_user;
  const char* problem;  // as the launch's line tells it
};

void PrintTo(const RuntimeFolderCase& folder, std::ostream* out) {
  *out << folder.name;
}

class SingleInstanceRuntimeFolderTest : public SingleInstanceTest,
                                        public ::testing::WithParamInterface<RuntimeFolderCase> {};

// A runtime folder another user can change may hold another user's guard: the
// launches meet in a private folder of their own instead, and that guard gets
// nothing of theirs.
TEST_P(SingleInstanceRuntimeFolderTest, LaunchesMeetInAFolderOfTheirOwn) {
  const RuntimeFolderCase& runtime_case = GetParam();
  const bool as_root = ::geteuid() == 0;
  if (runtime_case.of_another_user && !as_root) {
    GTEST_SKIP() << "a folder of another user needs this test to run as root";
  }
  const std::filesystem::path runtime = folder_ / "runtime";
  const std::string socket = (runtime / "keldor.sock").string();
  std::optional<PlantedListener> other;
  if (runtime_case.permissions) {
    std::filesystem::create_directory(runtime);
    std::filesystem::permissions(runtime, *runtime_case.permissions);
    if (runtime_case.of_another_user) {
      ASSERT_EQ(::chown(runtime.c_str(), kOtherUser, kOtherUser), 0);
    }
    other.emplace(socket, PlantedOptions{as_root ? std::optional(kOtherUser) : std::nullopt});
  }

  Probe first({socket});
  EXPECT_EQ(first.line(), "primary");
  EXPECT_EQ(first.error_line(), "Keldor: the runtime folder " + runtime.string() + " " +
                                    runtime_case.problem + "; the single-instance guard uses " +
                                    own_folder().string() + ".");
  struct stat info {};
  ASSERT_EQ(::lstat(own_folder().c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700U);
  EXPECT_EQ(info.st_uid, ::geteuid());

  Probe second({socket, "x"});
  EXPECT_EQ(second.line(), "handed over");
  EXPECT_EQ(first.line(), R"(received ["x"] /probe)");
  if (other) {
    EXPECT_EQ(other->received(1000), "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    RuntimeFolders, SingleInstanceRuntimeFolderTest,
    ::testing::Values(RuntimeFolderCase{"missing", std::nullopt, false, "is missing"},
                      RuntimeFolderCase{"writable_by_all", std::filesystem::perms::all, false,
                                        "is writable by other users"},
                      RuntimeFolderCase{
                          "writable_by_the_group",
                          std::filesystem::perms::owner_all | std::filesystem::perms::group_all,
                          false, "is writable by other users"},
                      RuntimeFolderCase{"of_another_user", std::filesystem::perms::owner_all, true,
                                        "belongs to another user"}),
    [](const ::testing::TestParamInfo<RuntimeFolderCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace

namespace {

// Every socket anywhere under `root`.
std::vector<std::string> sockets_under(const std::filesystem::path& root) {
  std::vector<std::string> sockets;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.is_socket()) {
      sockets.push_back(entry.path().string());
    }
  }
  return sockets;
}

// A folder of `length` bytes under `parent`.
std::filesystem::path folder_of_length(const std::filesystem::path& parent, std::size_t length) {
  const std::size_t name = length - parent.native().size() - 1;
  auto folder = parent / std::string(name, 'r');
  std::filesystem::create_directories(folder);
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
  return folder;
}

struct PathLengthCase {
  const char* name;
  std::size_t runtime_socket;  // bytes in the runtime folder's socket path
  std::size_t own_socket;      // bytes in the socket path of the guard's own folder
  const char* where;           // "runtime", "own" or "none"
};

void PrintTo(const PathLengthCase& lengths, std::ostream* out) {
  *out << lengths.name;
}

class SingleInstancePathLengthTest : public SingleInstanceTest,
                                     public ::testing::WithParamInterface<PathLengthCase> {};

constexpr std::string_view kSocketName = "keldor.sock";
constexpr std::size_t kLongestSocketPath = sizeof(sockaddr_un::sun_path) - 1;

// A socket path is never cut to fit an address: one too long moves the guard
// to its own folder, and when that is too long too, the launch says why and
// runs without a guard, binding nothing anywhere.
TEST_P(SingleInstancePathLengthTest, ASocketPathIsNeverCut) {
  const PathLengthCase& lengths = GetParam();
  const auto runtime = folder_of_length(folder_, lengths.runtime_socket - kSocketName.size() - 1);
  const std::string own_name = "com.keldor.keldor-" + std::to_string(::geteuid());
  const auto temporary = folder_of_length(
      folder_ / "t", lengths.own_socket - kSocketName.size() - own_name.size() - 2);
  ::setenv("TMPDIR", temporary.c_str(), 1);
  const std::string socket = (runtime / kSocketName).string();
  ASSERT_EQ(socket.size(), lengths.runtime_socket);
  const std::string own_socket = (temporary / own_name / kSocketName).string();
  ASSERT_EQ(own_socket.size(), lengths.own_socket);
  const std::string too_long = " is too long a path for the socket keldor.sock (";

  Probe first({socket});
  EXPECT_EQ(first.line(), "primary");
  const std::string where = lengths.where;
  if (where == "runtime") {
    EXPECT_EQ(sockets_under(folder_), std::vector<std::string>{socket});
  } else if (where == "own") {
    EXPECT_EQ(first.error_line(),
              "Keldor: the runtime folder " + runtime.string() + too_long +
                  std::to_string(lengths.runtime_socket) +
                  " bytes; a socket's path takes 107 at most); the single-instance guard uses " +
                  (temporary / own_name).string() + ".");
    EXPECT_EQ(sockets_under(folder_), std::vector<std::string>{own_socket});
  } else {
    EXPECT_EQ(first.error_line(),
              "Keldor: the runtime folder " + runtime.string() + too_long +
                  std::to_string(lengths.runtime_socket) +
                  " bytes; a socket's path takes 107 at most), and " +
                  (temporary / own_name).string() + too_long + std::to_string(lengths.own_socket) +
                  " bytes; a socket's path takes 107 at most); this launch runs without the "
                  "single-instance guard.");
    EXPECT_EQ(sockets_under(folder_), std::vector<std::string>{});
  }
  Probe second({socket, "x"});
  if (where == "none") {
    EXPECT_EQ(second.line(), "primary");
  } else {
    EXPECT_EQ(second.line(), "handed over");
    EXPECT_EQ(first.line(), R"(received ["x"] /probe)");
  }
}

INSTANTIATE_TEST_SUITE_P(
    PathLengths, SingleInstancePathLengthTest,
    ::testing::Values(PathLengthCase{"runtime_fits", kLongestSocketPath, 80, "runtime"},
                      PathLengthCase{"runtime_one_over", kLongestSocketPath + 1, 80, "own"},
                      PathLengthCase{"runtime_far_over_own_fits", 130, kLongestSocketPath, "own"},
                      PathLengthCase{"neither_fits", kLongestSocketPath + 1, kLongestSocketPath + 1,
                                     "none"}),
    [](const ::testing::TestParamInfo<PathLengthCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace

namespace {

// The listener's waits fail as the test asks: `failures` of them with `error`,
// from the first that watches `watching` descriptors, then as poll does.
struct WaitFailures {
  std::atomic<int> error{0};
  std::atomic<int> failures{0};
  std::atomic<nfds_t> watching{0};
};

WaitFailures wait_failures;

int failing_wait(pollfd* watched, nfds_t count, int timeout_ms) {
  if (count >= wait_failures.watching && wait_failures.failures > 0) {
    --wait_failures.failures;
    errno = wait_failures.error;
    return -1;
  }
  return ::poll(watched, count, timeout_ms);
}

// A listener on a socket of the test's folder, with its waits failing as
// `wait_failures` says, handing every launch it takes to `launches`.
class FailingListener {
 public:
  FailingListener(const std::string& socket_path, std::chrono::milliseconds failing_wait_bound)
      : socket_path_(socket_path) {
    listen_fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    stop_fd_ = ::eventfd(0, EFD_CLOEXEC);
    const sockaddr_un address = address_of(socket_path);
    EXPECT_EQ(::bind(listen_fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    EXPECT_EQ(::listen(listen_fd_, 16), 0);
    thread_ = std::thread([this, failing_wait_bound] {
      keldor::LaunchServer(
          listen_fd_, stop_fd_, {4096, std::chrono::seconds(3), 16, failing_wait_bound},
          [this](std::string_view message) -> keldor::LaunchServer::Delivery {
            return [this, text = std::string(message)] {
              const std::lock_guard lock(mutex_);
              launches_.push_back(text);
            };
          },
          &failing_wait)
          .run();
      ended_ = true;
    });
  }
  ~FailingListener() {
    ::eventfd_write(stop_fd_, 1);
    thread_.join();
    ::close(listen_fd_);
    ::close(stop_fd_);
    ::unlink(socket_path_.c_str());
    wait_failures.failures = 0;
  }
  FailingListener(const FailingListener&) = delete;
  FailingListener& operator=(const FailingListener&) = delete;

  std::vector<std::string> launches() const {
    const std::lock_guard lock(mutex_);
    return launches_;
  }
  bool ended() const { return ended_; }

 private:
  std::string socket_path_;
  int listen_fd_ = -1;
  int stop_fd_ = -1;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::string> launches_;
  std::atomic<bool> ended_{false};
};

// What a client that sends `message` is answered, as a launch would be.
std::string launch_answer(const std::string& socket_path, const std::string& message) {
  const int fd = connected(socket_path);
  send_message(fd, message);
  std::string answer = answer_on(fd, 5000);
  ::close(fd);
  return answer;
}

class LaunchServerWaitTest : public SingleInstanceTest,
                             public ::testing::WithParamInterface<int> {};

// A wait that fails, whatever the error, is tried again: the listener goes on
// and takes the next launch.
TEST_P(LaunchServerWaitTest, AWaitThatFailsOnceIsTriedAgain) {
  wait_failures.error = GetParam();
  wait_failures.watching = 0;
  wait_failures.failures = 1;
  FailingListener listener(socket_, std::chrono::seconds(10));
  EXPECT_EQ(launch_answer(socket_, launch_message("after")), "ok");
  EXPECT_EQ(listener.launches(), std::vector<std::string>{launch_message("after")});
  EXPECT_EQ(wait_failures.failures, 0);
}

INSTANTIATE_TEST_SUITE_P(Errors, LaunchServerWaitTest, ::testing::Values(EINVAL, ENOMEM, EFAULT),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(strerrorname_np(info.param));
                         });

// Out of memory for the list of clients it watches, the listener lets go of
// the half of them that have been silent longest, not the oldest; the others
// still get their launches through.
TEST_F(SingleInstanceTest, AListenerShortOfMemoryLetsTheLongestSilentClientsGo) {
  wait_failures.error = ENOMEM;
  wait_failures.watching = 0;
  wait_failures.failures = 0;
  FailingListener listener(socket_, std::chrono::seconds(10));
  const std::string message = launch_message("talking");
  const int talking = connected(socket_);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const int silent = connected(socket_);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(::send(talking, message.data(), 1, MSG_NOSIGNAL), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  wait_failures.watching = 4;  // both clients watched
  wait_failures.failures = 1;
  ASSERT_EQ(::send(talking, message.data() + 1, 1, MSG_NOSIGNAL), 1);  // wakes the listener
  pollfd let_go{silent, POLLIN, 0};  // closed long before its bound
  EXPECT_EQ(::poll(&let_go, 1, 1000), 1);
  char byte = 0;
  EXPECT_EQ(::recv(silent, &byte, 1, MSG_DONTWAIT), 0);
  send_message(talking, message.substr(2));
  EXPECT_EQ(answer_on(talking, 3000), "ok");
  EXPECT_EQ(wait_failures.failures, 0);
  EXPECT_EQ(listener.launches(), std::vector<std::string>{message});
  ::close(talking);
  ::close(silent);
}

// Waits that keep failing with no client left to let go end the listener,
// with a line that says so.
TEST_F(SingleInstanceTest, AListenerWhoseWaitsKeepFailingSaysItGivesUp) {
  wait_failures.error = EFAULT;
  wait_failures.watching = 0;
  wait_failures.failures = 1000000;
  ::testing::internal::CaptureStderr();
  {
    FailingListener listener(socket_, std::chrono::milliseconds(300));
    for (int tries = 0; tries < 100 && !listener.ended(); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(listener.ended());
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Keldor: later launches can no longer reach this one: waiting for them failed: Bad "
            "address\n");
}

}  // namespace
