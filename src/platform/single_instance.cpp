#include "single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>

namespace keldor {

namespace {

// The longest path a socket address holds, with the zero that ends it.
constexpr std::size_t kLongestSocketPath = sizeof(sockaddr_un::sun_path) - 1;

// The address of the socket at `path`, or nothing when the path does not fit
// whole: a cut one would name another file.
std::optional<sockaddr_un> address_of(const std::filesystem::path& path) {
  const std::string& text = path.native();
  if (text.size() > kLongestSocketPath) {
    return std::nullopt;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return address;
}

void set_timeout(int fd, std::chrono::milliseconds timeout) {
  const timeval value{static_cast<time_t>(timeout.count() / 1000),
                      static_cast<suseconds_t>((timeout.count() % 1000) * 1000)};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &value, sizeof(value));
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &value, sizeof(value));
}

using Clock = std::chrono::steady_clock;

bool send_all(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (sent <= 0) {
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// True once `fd` can be read; false at `deadline`. What is there counts
// however late this process gets to look, as on a busy machine: the listener
// answers only a launch it has taken.
bool readable_before(int fd, Clock::time_point deadline) {
  for (;;) {
    const auto left = std::max<std::chrono::milliseconds::rep>(
        std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count(), 0);
    pollfd watched{fd, POLLIN, 0};
    const int ready = ::poll(&watched, 1, static_cast<int>(left));
    if (ready > 0) {
      return true;
    }
    if ((ready < 0 && errno != EINTR) || left == 0) {
      return false;
    }
  }
}

// Reads until the peer closes its side; nullopt beyond `limit`, on error or
// at `deadline`.
std::optional<std::string> receive_all(int fd, std::size_t limit, Clock::time_point deadline) {
  std::string data;
  char buffer[4096];
  for (;;) {
    if (!readable_before(fd, deadline)) {
      return std::nullopt;
    }
    const ssize_t received = ::recv(fd, buffer, sizeof(buffer), MSG_DONTWAIT);
    if (received == 0) {
      return data;
    }
    if (received < 0 && (errno == EAGAIN || errno == EINTR)) {
      continue;
    }
    if (received < 0 || data.size() + static_cast<std::size_t>(received) > limit) {
      return std::nullopt;
    }
    data.append(buffer, static_cast<std::size_t>(received));
  }
}

// Hands `message` to the running instance on the connected `fd`, unless that
// runs as another user; nothing when it cut the connection off, as a listener
// short of room or restarting may do, so that the launch can try once more.
std::optional<Launch> offer(int fd, const std::string& message, Clock::time_point deadline) {
  if (!peer_is_own_user(fd)) {
    return Launch::other_user;
  }
  errno = 0;
  if (send_all(fd, message) && ::shutdown(fd, SHUT_WR) == 0 &&
      receive_all(fd, LaunchServer::kAcknowledgement.size(), deadline) ==
          LaunchServer::kAcknowledgement) {
    return Launch::handed_over;
  }
  if (errno == ECONNRESET || errno == EPIPE) {
    return std::nullopt;
  }
  return Launch::not_answering;
}

// Why `folder` cannot hold the guard, or "" when it can: a user who can make
// entries there could take our launches, or plant links for us to follow.
// `follow` looks through a link at the folder itself.
std::string_view folder_problem(const std::filesystem::path& folder, bool follow) {
  struct stat info {};
  if ((follow ? ::stat(folder.c_str(), &info) : ::lstat(folder.c_str(), &info)) != 0) {
    return "is missing";
  }
  if (!S_ISDIR(info.st_mode)) {
    return S_ISLNK(info.st_mode) ? "is a link" : "is not a folder";
  }
  if (info.st_uid != ::geteuid()) {
    return "belongs to another user";
  }
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    return "is writable by other users";
  }
  return "";
}

struct GuardLock {
  int fd = -1;
  std::string problem;  // why there is none, when there is none
};

// The lock file beside `socket_path`, opened without following a link there:
// a planted one must not make us create or lock a file elsewhere.
GuardLock lock_beside(const std::filesystem::path& socket_path, bool follow_folder) {
  const std::string_view problem = folder_problem(socket_path.parent_path(), follow_folder);
  if (!problem.empty()) {
    return {-1, std::string(problem)};
  }
  if (!address_of(socket_path)) {
    return {-1, "is too long a path for the socket " + socket_path.filename().string() + " (" +
                    std::to_string(socket_path.native().size()) + " bytes; a socket's path takes " +
                    std::to_string(kLongestSocketPath) + " at most)"};
  }
  const std::string path = socket_path.string() + ".lock";
  // Non-blocking, so that a FIFO there cannot hold the launch.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) {
    return {-1, "cannot hold the lock file: " + std::string(std::strerror(errno))};
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return {-1, "cannot hold the lock file: something other than a file has its name"};
  }
  return {fd, ""};
}

// This user's folder for the guard in the temporary folder, made private if it
// is missing; what is there already is checked like any other folder.
std::filesystem::path private_folder(const std::string& identifier) {
  std::error_code error;
  std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
  if (error) {
    temporary = "/tmp";
  }
  auto folder = temporary / (identifier + "-" + std::to_string(::geteuid()));
  ::mkdir(folder.c_str(), 0700);
  return folder;
}

}  // namespace

std::string_view launch_line(Launch launch) {
  switch (launch) {
    case Launch::too_long:
      return "Keldor is already running; the arguments are longer than it accepts (64 KiB) and "
             "were not handed over.";
    case Launch::not_answering:
      return "Keldor is already running and not answering.";
    case Launch::other_user:
      return "Keldor's single-instance socket belongs to another user; the arguments were not "
             "handed over.";
    case Launch::first:
    case Launch::handed_over:
      break;
  }
  return "";
}

SingleInstance::SingleInstance(std::filesystem::path socket_path, std::string identifier)
    : socket_path_(std::move(socket_path)), identifier_(std::move(identifier)) {}

SingleInstance::~SingleInstance() {
  release();
}

int SingleInstance::open_lock() {
  const GuardLock given = lock_beside(socket_path_, true);
  if (given.fd >= 0) {
    return given.fd;
  }
  const std::filesystem::path own = private_folder(identifier_) / socket_path_.filename();
  const GuardLock fallback = lock_beside(own, false);
  const std::string runtime = socket_path_.parent_path().string();
  if (fallback.fd < 0) {
    std::fprintf(stderr,
                 "Keldor: the runtime folder %s %s, and %s %s; this launch runs without the "
                 "single-instance guard.\n",
                 runtime.c_str(), given.problem.c_str(), own.parent_path().c_str(),
                 fallback.problem.c_str());
    return -1;
  }
  std::fprintf(stderr, "Keldor: the runtime folder %s %s; the single-instance guard uses %s.\n",
               runtime.c_str(), given.problem.c_str(), own.parent_path().c_str());
  socket_path_ = own;
  return fallback.fd;
}

bool SingleInstance::lead(Handler handler) {
  lock_fd_ = open_lock();
  if (lock_fd_ < 0) {
    return true;  // no guard can be set up: run without one
  }
  if (::flock(lock_fd_, LOCK_EX | LOCK_NB) == 0) {
    handler_ = std::move(handler);
    return listen();
  }
  const bool held = errno == EWOULDBLOCK;
  ::close(lock_fd_);
  lock_fd_ = -1;
  return !held;
}

Launch SingleInstance::acquire(const std::vector<std::string>& arguments,
                               const std::string& working_directory, Handler handler) {
  if (lead(std::move(handler))) {
    return Launch::first;
  }
  // Arguments need not be UTF-8; what cannot be handed as text is replaced.
  const std::string message =
      nlohmann::json{{"id", identifier_}, {"args", arguments}, {"cwd", working_directory}}.dump(
          -1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (message.size() > kMessageLimit) {
    return Launch::too_long;
  }
  return hand_over(message);
}

Launch SingleInstance::hand_over(const std::string& message) const {
  const auto deadline = Clock::now() + kHandOverBound;
  const auto remaining = [deadline] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  };
  const auto address = address_of(socket_path_);
  if (!address) {
    return Launch::not_answering;  // never: the path fitted when the lock was taken
  }
  bool reset_once = false;
  // The first instance may still be starting its listener: try again until the
  // bound; once connected, it has the rest of the bound to answer.
  while (remaining().count() > 0) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      return Launch::not_answering;
    }
    set_timeout(fd, std::max(remaining(), std::chrono::milliseconds(1)));
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) == 0) {
      set_timeout(fd, std::max(remaining(), std::chrono::milliseconds(1)));
      const std::optional<Launch> outcome = offer(fd, message, deadline);
      ::close(fd);
      if (outcome.has_value() || reset_once) {
        return outcome.value_or(Launch::not_answering);
      }
      reset_once = true;
      continue;
    }
    ::close(fd);
    std::this_thread::sleep_for(std::min(remaining(), std::chrono::milliseconds(100)));
  }
  return Launch::not_answering;
}

bool SingleInstance::listen() {
  // Whatever has the socket's name is stale, a socket left by a process that
  // died or anything else: we hold the lock. A link goes, not what it points to.
  std::error_code ignored;
  std::filesystem::remove_all(socket_path_, ignored);
  listen_fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  stop_fd_ = ::eventfd(0, EFD_CLOEXEC);
  const auto address = address_of(socket_path_);
  // A crowd of clients connecting at once waits in the queue rather than
  // being refused, so a launch among them is still taken. The path fitted
  // when the lock was taken.
  if (listen_fd_ < 0 || stop_fd_ < 0 || !address ||
      ::bind(listen_fd_, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) != 0 ||
      ::chmod(socket_path_.c_str(), 0600) != 0 || ::listen(listen_fd_, SOMAXCONN) != 0) {
    std::fprintf(stderr, "Keldor: later launches cannot reach this one at %s: %s\n",
                 socket_path_.c_str(), std::strerror(errno));
    return true;  // the first instance, only without a listener
  }
  listener_ = std::thread([this] {
    LaunchServer(listen_fd_, stop_fd_,
                 {kMessageLimit, kMessageBound, kConnectionLimit, kFailingWaitBound},
                 [this](std::string_view message) { return read_launch(message); })
        .run();
  });
  return true;
}

LaunchServer::Delivery SingleInstance::read_launch(std::string_view message) const {
  const auto parsed = nlohmann::json::parse(message, nullptr, false);
  const auto field = [&parsed](const char* key) {
    const auto found = parsed.find(key);
    return found != parsed.end() && found->is_string() ? found->get<std::string>() : std::string();
  };
  if (!parsed.is_object() || field("id") != identifier_ || !parsed.contains("args") ||
      !parsed["args"].is_array()) {
    return {};
  }
  std::vector<std::string> arguments;
  for (const auto& argument : parsed["args"]) {
    if (!argument.is_string()) {
      return {};
    }
    arguments.push_back(argument.get<std::string>());
  }
  return [this, arguments = std::move(arguments), directory = field("cwd")]() mutable {
    handler_(std::move(arguments), std::move(directory));
  };
}

void SingleInstance::release() {
  if (listen_fd_ >= 0) {
    if (listener_.joinable()) {
      // Wakes the listener whatever its clients are doing.
      ::eventfd_write(stop_fd_, 1);
      listener_.join();
    }
    ::close(listen_fd_);
    ::unlink(socket_path_.c_str());
    listen_fd_ = -1;
  }
  if (stop_fd_ >= 0) {
    ::close(stop_fd_);
    stop_fd_ = -1;
  }
  if (lock_fd_ >= 0) {
    ::close(lock_fd_);
    lock_fd_ = -1;
  }
}

}  // namespace keldor
