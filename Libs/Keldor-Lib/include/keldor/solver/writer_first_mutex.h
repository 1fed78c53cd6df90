#pragma once
// A shared mutex under which a writer that asks for the lock goes before
// every reader that asks after it: from then on new readers wait, so the
// writer waits only for the readers already in, however many keep coming.
// std::shared_mutex leaves the order to the platform, and glibc lets readers
// in for as long as any reader holds the lock, which keeps a writer out for
// as long as readers overlap.
//
// Not recursive: a reader that asks again while a writer waits waits for the
// writer, which waits for it. Each holder takes it once and calls nothing
// under it that could take it again.

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace Keldor {

class WriterFirstMutex {
 public:
  WriterFirstMutex() = default;
  WriterFirstMutex(const WriterFirstMutex&) = delete;
  WriterFirstMutex& operator=(const WriterFirstMutex&) = delete;

  void lock();
  void unlock();
  void lock_shared();
  void unlock_shared();

 private:
  std::mutex mutex_;
  // Readers and writers wait here for the writer before them to be done.
  std::condition_variable writerDone_;
  // The writer waits here for the readers that came before it.
  std::condition_variable readersDone_;
  std::uint64_t readers_ = 0;
  // A writer holds the lock or waits for the readers before it.
  bool writer_ = false;
};

}  // namespace Keldor
