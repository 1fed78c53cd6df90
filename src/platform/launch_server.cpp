#include "launch_server.h"

#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

namespace keldor {

bool peer_is_own_user(int fd) {
  ucred peer{};
  socklen_t length = sizeof(peer);
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::geteuid();
}

LaunchServer::LaunchServer(int listen_fd, int stop_fd, LaunchServerLimits limits, Read read,
                           WaitForEvents wait)
    : listen_fd_(listen_fd),
      stop_fd_(stop_fd),
      limits_(limits),
      read_(std::move(read)),
      wait_(wait) {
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
  std::optional<Clock::time_point> failing_since;
  for (;;) {
    const Clock::time_point now = Clock::now();
    watched.assign({{stop_fd_, POLLIN, 0}, {accepting(now) ? listen_fd_ : -1, POLLIN, 0}});
    for (const Connection& connection : connections_) {
      watched.push_back({connection.fd, POLLIN, 0});
    }
    if (wait_(watched.data(), watched.size(), wait_ms(now)) < 0) {
      if (errno != EINTR && !recover_from_failed_wait(errno, failing_since)) {
        return;
      }
      continue;
    }
    failing_since.reset();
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

// A wait fails with EINVAL when it watches more descriptors than the process
// may open, and with ENOMEM when the kernel has no room for the list: fewer
// clients may let the next one through. Whatever the cause, the next is tried
// after a pause, until waits have failed for the bound with no client left to
// give up for them.
bool LaunchServer::recover_from_failed_wait(int error,
                                            std::optional<Clock::time_point>& failing_since) {
  const std::size_t clients = connections_.size();
  if (error == EINVAL) {
    rlimit descriptors{};
    const rlim_t watchable = ::getrlimit(RLIMIT_NOFILE, &descriptors) == 0
                                 ? descriptors.rlim_cur
                                 : static_cast<rlim_t>(clients + 2);
    keep_clients(watchable > 2 ? std::min<rlim_t>(clients, watchable - 2) : 0);
  } else if (error == ENOMEM) {
    keep_clients(clients / 2);
  }
  const Clock::time_point now = Clock::now();
  if (!failing_since || connections_.size() < clients) {
    failing_since = now;
  } else if (now - *failing_since >= limits_.failing_wait_bound) {
    std::fprintf(stderr,
                 "Keldor: later launches can no longer reach this one: waiting for them "
                 "failed: %s\n",
                 std::strerror(error));
    return false;
  }
  return !stop_asked_within(kWaitPause);
}

void LaunchServer::keep_clients(std::size_t count) {
  while (connections_.size() > count) {
    const auto silent_longest = std::min_element(
        connections_.begin(), connections_.end(),
        [](const Connection& one, const Connection& other) { return one.heard < other.heard; });
    close_at(static_cast<std::size_t>(silent_longest - connections_.begin()));
  }
}

bool LaunchServer::stop_asked_within(std::chrono::milliseconds pause) const {
  pollfd stop{stop_fd_, POLLIN, 0};
  const int ready = ::poll(&stop, 1, static_cast<int>(pause.count()));
  if (ready < 0) {
    std::this_thread::sleep_for(pause);
  }
  return ready > 0;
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
    const Clock::time_point now = Clock::now();
    connections_.push_back({client, now + limits_.message_bound, {}, now});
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
    connection.heard = Clock::now();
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
