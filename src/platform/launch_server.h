#pragma once
// The listening side of the single-instance socket: every client is served at
// the same time on one thread, each within its own bound from its connection,
// so no client, however slow or silent, holds back a launch behind it.

#include <poll.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keldor {

struct LaunchServerLimits {
  std::size_t message_limit;                // bytes one message may take
  std::chrono::milliseconds message_bound;  // from a connection to its whole message
  std::size_t connection_limit;             // clients open at once; more wait to be accepted
  // How long waits may go on failing, with nothing left to give up for them,
  // before the listener ends.
  std::chrono::milliseconds failing_wait_bound;
};

// Waits as poll(2) does; tests make it fail.
using WaitForEvents = int (*)(pollfd* watched, nfds_t count, int timeout_ms);

// True when the process at the other end of the Unix-domain socket `fd` runs
// as this process's user.
bool peer_is_own_user(int fd);

class LaunchServer {
 public:
  // What to do once the sender of a message has been acknowledged; empty for
  // a message that is not a launch of ours, whose sender gets no answer.
  using Delivery = std::function<void()>;
  using Read = std::function<Delivery(std::string_view message)>;

  // `listen_fd` is a non-blocking listening socket; `stop_fd` an eventfd.
  LaunchServer(int listen_fd, int stop_fd, LaunchServerLimits limits, Read read,
               WaitForEvents wait = &::poll);
  ~LaunchServer();
  LaunchServer(const LaunchServer&) = delete;
  LaunchServer& operator=(const LaunchServer&) = delete;

  // What a launch's sender is told once its message is taken.
  static constexpr std::string_view kAcknowledgement = "ok";

  // Serves until `stop_fd` is signalled or the listening socket fails; running
  // out of descriptors or memory for a client only pauses the accepting, and a
  // wait that fails is tried again after a pause, with fewer clients when they
  // may be its cause. Says on standard error when it must end otherwise.
  void run();

 private:
  using Clock = std::chrono::steady_clock;
  struct Connection {
    int fd;
    Clock::time_point deadline;
    std::string message;
    Clock::time_point heard;  // its connection or its last bytes
  };

  // Long enough for a program short of descriptors or memory to free some,
  // short against a launch's bound.
  static constexpr std::chrono::milliseconds kAcceptPause{100};
  static constexpr std::chrono::milliseconds kWaitPause{100};

  // False once the listener must end: asked to, or its waits kept failing.
  bool recover_from_failed_wait(int error, std::optional<Clock::time_point>& failing_since);
  // Closes the clients silent longest, until `count` are left.
  void keep_clients(std::size_t count);
  // Waits out `pause` unless asked to stop first; true when asked.
  bool stop_asked_within(std::chrono::milliseconds pause) const;
  bool accepting(Clock::time_point now) const;
  bool accept_waiting();
  // False once the connection is done with, whatever its end.
  bool read_from(Connection& connection);
  void answer(const Connection& connection) const;
  int wait_ms(Clock::time_point now) const;
  void close_at(std::size_t index);

  int listen_fd_;
  int stop_fd_;
  LaunchServerLimits limits_;
  Read read_;
  WaitForEvents wait_;
  std::vector<Connection> connections_;  // oldest first
  Clock::time_point accept_paused_until_;
};

}  // namespace keldor
