#pragma once
// One running Keldor per user: the first launch holds a lock file and listens
// on a Unix-domain socket beside it (mode 0600); a later launch finds the lock
// taken, hands its arguments over the socket and ends. Both are kept in a
// folder no other user can change: the given one, else one of our own.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "launch_server.h"

namespace keldor {

// How a launch went through the guard.
enum class Launch {
  first,          // this process runs the program
  handed_over,    // a running instance took the arguments
  too_long,       // a running instance exists; the arguments exceed what it accepts
  not_answering,  // a running instance holds the guard but did not take them in time
  other_user,     // the guard is held by a process of another user, who is not told them
};

// The one console line for a launch that ends without handing over, else "".
std::string_view launch_line(Launch launch);

class SingleInstance {
 public:
  using Handler =
      std::function<void(std::vector<std::string> arguments, std::string working_directory)>;

  // `identifier` tells our messages from anything else that reaches the socket.
  // A `socket_path` whose folder is missing, not ours or writable by others is
  // moved, with a line on standard error, to a folder of ours (mode 0700) named
  // after `identifier` and the user in the temporary folder.
  SingleInstance(std::filesystem::path socket_path, std::string identifier);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // `first` when this process is the first: `handler` then receives every
  // later launch, on a thread of the guard's. Also `first`, without a guard,
  // when none can be set up: the program runs rather than not at all. Else the
  // hand-over to the running instance, which takes at most kHandOverBound.
  Launch acquire(const std::vector<std::string>& arguments, const std::string& working_directory,
                 Handler handler);
  // True when this process became the first, as `acquire` does, but without
  // handing anything over when another instance already is.
  bool lead(Handler handler);
  // Lets the next launch be the first (before the program replaces itself or
  // ends). Never waits on a peer: a client half-way through a message is cut
  // off.
  void release();

  // Bounds one message, so a peer cannot make the listener hold much memory.
  static constexpr std::size_t kMessageLimit = 64 * 1024;
  // A running instance that is stopped or stuck must not hold a launch for long.
  static constexpr std::chrono::milliseconds kHandOverBound{3000};
  // A whole message must arrive within this of its connection, however slowly
  // a peer writes it.
  static constexpr std::chrono::milliseconds kMessageBound{3000};
  // Bounds the clients served at once: their messages and descriptors, well
  // below the 1024 descriptors a process is commonly allowed. Clients beyond
  // it wait in the socket's queue; none is cut off before its bound.
  static constexpr std::size_t kConnectionLimit = 512;
  // Waits that keep failing with no client left to give up for them end the
  // listener after this, with a line on standard error.
  static constexpr std::chrono::milliseconds kFailingWaitBound{10000};

 private:
  int open_lock();
  Launch hand_over(const std::string& message) const;
  bool listen();
  LaunchServer::Delivery read_launch(std::string_view message) const;

  std::filesystem::path socket_path_;
  std::string identifier_;
  Handler handler_;
  int lock_fd_ = -1;
  int listen_fd_ = -1;
  int stop_fd_ = -1;  // signalled to end the listener, whatever it waits on
  std::thread listener_;
};

}  // namespace keldor
