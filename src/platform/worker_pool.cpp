/*
 * Runs each spawned job on a fixed-size asio thread pool without waiting.
 */
#include "worker_pool.h"

#include <asio/post.hpp>

namespace keldor {

WorkerPool::WorkerPool(std::size_t threads) : pool_(threads) {}

void WorkerPool::spawn(std::function<void()> work) {
  // Post only queues the job, so the caller returns before it runs.
  asio::post(pool_, std::move(work));
}

}  // namespace keldor
