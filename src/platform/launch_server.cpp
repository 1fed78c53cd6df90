#include "launch_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace keldor {

namespace {

bool is_own_user(int fd) {
  ucred peer{};
  socklen_t length = sizeof(peer);
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::getuid();
}

}  // namespace

LaunchServer::LaunchServer(int listen_fd, int stop_fd, LaunchServerLimits limits, Read read)
    : listen_fd_(listen_fd), stop_fd_(stop_fd), limits_(limits), read_(std::move(read)) {
  connections_.reserve(limits_.connection_limit);
}

LaunchServer::~LaunchServer() {
  for (const Connection& connection : connections_) {
    ::close(connection.fd);
  }
}

void LaunchServer::run() {
  std::vector<pollfd> watched;
  watched.reserve(limits_.connection_limit + 2);
  for (;;) {
    watched.assign({{stop_fd_, POLLIN, 0}, {listen_fd_, POLLIN, 0}});
    for (const Connection& connection : connections_) {
      watched.push_back({connection.fd, POLLIN, 0});
    }
    if (::poll(watched.data(), watched.size(), wait_ms()) < 0 && errno != EINTR) {
      return;
    }
    if (watched[0].revents != 0) {
      return;
    }
    // From the last, so that closing one leaves the places of the others.
    for (std::size_t index = connections_.size(); index-- > 0;) {
      if (watched[index + 2].revents != 0 && !read_from(connections_[index])) {
        close_at(index);
      }
    }
    // Every connection has the same bound, so the oldest ends first.
    while (!connections_.empty() && connections_.front().deadline <= Clock::now()) {
      close_at(0);
    }
    if (watched[1].revents != 0 && !accept_waiting()) {
      return;
    }
  }
}

bool LaunchServer::accept_waiting() {
  for (;;) {
    const int client = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (client < 0) {
      return errno == EAGAIN || errno == EINTR || errno == ECONNABORTED;
    }
    if (!is_own_user(client)) {
      ::close(client);
      continue;
    }
    make_room();
    connections_.push_back({client, Clock::now() + limits_.message_bound, {}});
  }
}

// A launch writes its whole message as soon as it connects, so a client that
// has sent nothing yet is the least likely to be one.
void LaunchServer::make_room() {
  while (connections_.size() >= limits_.connection_limit) {
    const auto silent = std::find_if(connections_.begin(), connections_.end(),
                                     [](const Connection& open) { return open.message.empty(); });
    close_at(
        silent == connections_.end() ? 0 : static_cast<std::size_t>(silent - connections_.begin()));
  }
}

bool LaunchServer::read_from(Connection& connection) {
  char buffer[4096];
  for (;;) {
    const ssize_t received = ::recv(connection.fd, buffer, sizeof(buffer), MSG_DONTWAIT);
    if (received == 0) {
      answer(connection);
      return false;
    }
    if (received < 0) {
      return errno == EAGAIN || errno == EINTR;
    }
    if (connection.message.size() + static_cast<std::size_t>(received) > limits_.message_limit) {
      return false;
    }
    connection.message.append(buffer, static_cast<std::size_t>(received));
  }
}

void LaunchServer::answer(const Connection& connection) const {
  const Delivery delivery = read_(connection.message);
  // A launch that gave up waiting has told its user so: it gets nothing late.
  if (delivery &&
      ::send(connection.fd, kAcknowledgement.data(), kAcknowledgement.size(),
             MSG_DONTWAIT | MSG_NOSIGNAL) == static_cast<ssize_t>(kAcknowledgement.size())) {
    delivery();
  }
}

int LaunchServer::wait_ms() const {
  if (connections_.empty()) {
    return -1;
  }
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(connections_.front().deadline - Clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

void LaunchServer::close_at(std::size_t index) {
  ::close(connections_[index].fd);
  connections_.erase(connections_.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace keldor
