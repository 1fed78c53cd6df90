#include "launch_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace keldor {

bool peer_is_own_user(int fd) {
  ucred peer{};
  socklen_t length = sizeof(peer);
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::geteuid();
}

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
    const Clock::time_point now = Clock::now();
    watched.assign({{stop_fd_, POLLIN, 0}, {accepting(now) ? listen_fd_ : -1, POLLIN, 0}});
    for (const Connection& connection : connections_) {
      watched.push_back({connection.fd, POLLIN, 0});
    }
    if (::poll(watched.data(), watched.size(), wait_ms(now)) < 0 && errno != EINTR) {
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

// A client that is not taken at once waits in the socket's queue with what it
// wrote, so no client already taken is ever cut off early to make room.
bool LaunchServer::accepting(Clock::time_point now) const {
  return connections_.size() < limits_.connection_limit && now >= accept_paused_until_;
}

bool LaunchServer::accept_waiting() {
  while (connections_.size() < limits_.connection_limit) {
    const int client = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (client < 0 && (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)) {
      accept_paused_until_ = Clock::now() + kAcceptPause;
      return true;
    }
    if (client < 0) {
      return errno == EAGAIN || errno == EINTR || errno == ECONNABORTED;
    }
    if (!peer_is_own_user(client)) {
      ::close(client);
      continue;
    }
    connections_.push_back({client, Clock::now() + limits_.message_bound, {}});
  }
  return true;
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

int LaunchServer::wait_ms(Clock::time_point now) const {
  Clock::time_point wake = Clock::time_point::max();
  if (!connections_.empty()) {
    wake = connections_.front().deadline;
  }
  if (accept_paused_until_ > now) {
    wake = std::min(wake, accept_paused_until_);
  }
  if (wake == Clock::time_point::max()) {
    return -1;
  }
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(wake - now);
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

void LaunchServer::close_at(std::size_t index) {
  ::close(connections_[index].fd);
  connections_.erase(connections_.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace keldor
