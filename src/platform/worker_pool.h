#pragma once
// The blocking pool that runs the bodies of the heavy commands, so that the
// main thread never waits on them. Nothing that waits on the network runs
// here: a slow server must not hold a build.

#include <asio/thread_pool.hpp>

#include "host_services.h"

namespace keldor {

class WorkerPool final : public BlockingPool {
 public:
  explicit WorkerPool(std::size_t threads);
  void spawn(std::function<void()> work) override;

 private:
  asio::thread_pool pool_;
};

}  // namespace keldor
