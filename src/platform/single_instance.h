#pragma once
// One running Keldor per user: the first launch holds a lock file and listens
// on a Unix-domain socket beside it (mode 0600); a later launch finds the lock
// taken, hands its arguments over the socket and ends.

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace keldor {

class SingleInstance {
 public:
  using Handler =
      std::function<void(std::vector<std::string> arguments, std::string working_directory)>;

  // `identifier` tells our messages from anything else that reaches the socket.
  SingleInstance(std::filesystem::path socket_path, std::string identifier);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True when this process is the first: `handler` then receives every later
  // launch, on a thread of the guard's. Also true, without a guard, when none
  // can be set up: the program runs rather than not at all. False when a
  // running instance took `arguments`.
  bool acquire(const std::vector<std::string>& arguments, const std::string& working_directory,
               Handler handler);
  // True when this process became the first, as `acquire` does, but without
  // handing anything over when another instance already is.
  bool lead(Handler handler);
  // Lets the next launch be the first (before the program replaces itself).
  void release();

  // Bounds one message, so a peer cannot make the listener hold much memory.
  static constexpr std::size_t kMessageLimit = 64 * 1024;

 private:
  bool hand_over(const std::vector<std::string>& arguments,
                 const std::string& working_directory) const;
  bool listen();
  void serve(int client) const;

  std::filesystem::path socket_path_;
  std::string identifier_;
  Handler handler_;
  int lock_fd_ = -1;
  int listen_fd_ = -1;
  std::thread listener_;
};

}  // namespace keldor
