/*
 * A shared mutex that favours writers. A writer claims writer_ first, which holds back new
 * readers, then waits until the readers already inside have left. One mutex guards both writer_
 * and readers_.
 */
#include "keldor/solver/writer_first_mutex.h"

namespace Keldor {

void WriterFirstMutex::lock() {
  std::unique_lock hold(mutex_);
  writerDone_.wait(hold, [this] { return !writer_; });
  // Claimed before the readers in have left, so none joins them meanwhile.
  writer_ = true;
  readersDone_.wait(hold, [this] { return readers_ == 0; });
}

void WriterFirstMutex::unlock() {
  {
    const std::lock_guard hold(mutex_);
    writer_ = false;
  }
  // Notifies all waiters, because both readers and a writer can be waiting on writerDone_.
  writerDone_.notify_all();
}

void WriterFirstMutex::lock_shared() {
  std::unique_lock hold(mutex_);
  writerDone_.wait(hold, [this] { return !writer_; });
  ++readers_;
}

void WriterFirstMutex::unlock_shared() {
  bool last = false;
  {
    const std::lock_guard hold(mutex_);
    last = --readers_ == 0;
  }
  if (last) {
    // notify_one is enough here: only the single thread that set writer_ ever waits on
    // readersDone_.
    readersDone_.notify_one();
  }
}

}  // namespace Keldor
