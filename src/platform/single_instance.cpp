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
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>

namespace keldor {

namespace {

sockaddr_un address_of(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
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

// True once `fd` can be read; false at `deadline`.
bool readable_before(int fd, Clock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      return false;
    }
    pollfd watched{fd, POLLIN, 0};
    const int ready = ::poll(&watched, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR) {
      return false;
    }
    if (ready > 0) {
      return true;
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

}  // namespace

std::string_view launch_line(Launch launch) {
  switch (launch) {
    case Launch::too_long:
      return "Keldor is already running; the arguments are longer than it accepts (64 KiB) and "
             "were not handed over.";
    case Launch::not_answering:
      return "Keldor is already running and not answering.";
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

bool SingleInstance::lead(Handler handler) {
  const std::string lock_path = socket_path_.string() + ".lock";
  lock_fd_ = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock_fd_ < 0) {
    return true;  // no guard can be set up (no runtime folder): run without one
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
  // The first instance may still be starting its listener: try again until the
  // bound; once connected, it has the rest of the bound to answer.
  while (remaining().count() > 0) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      return Launch::not_answering;
    }
    set_timeout(fd, std::max(remaining(), std::chrono::milliseconds(1)));
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
      set_timeout(fd, std::max(remaining(), std::chrono::milliseconds(1)));
      const bool accepted = send_all(fd, message) && ::shutdown(fd, SHUT_WR) == 0 &&
                            receive_all(fd, LaunchServer::kAcknowledgement.size(), deadline) ==
                                LaunchServer::kAcknowledgement;
      ::close(fd);
      return accepted ? Launch::handed_over : Launch::not_answering;
    }
    ::close(fd);
    std::this_thread::sleep_for(std::min(remaining(), std::chrono::milliseconds(100)));
  }
  return Launch::not_answering;
}

bool SingleInstance::listen() {
  // A socket file left by a process that died is stale: we hold the lock.
  ::unlink(socket_path_.c_str());
  listen_fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  stop_fd_ = ::eventfd(0, EFD_CLOEXEC);
  const auto address = address_of(socket_path_);
  // A crowd of clients connecting at once waits in the queue rather than
  // being refused, so a launch among them is still taken.
  if (listen_fd_ < 0 || stop_fd_ < 0 ||
      ::bind(listen_fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
      ::chmod(socket_path_.c_str(), 0600) != 0 || ::listen(listen_fd_, SOMAXCONN) != 0) {
    return true;  // the first instance, only without a listener
  }
  listener_ = std::thread([this] {
    LaunchServer(listen_fd_, stop_fd_, {kMessageLimit, kMessageBound, kConnectionLimit},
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
