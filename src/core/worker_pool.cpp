/*
 * Shares the numbered parts of a task between the caller and threads started at the first need.
 * run() sets up a round under the mutex, and takeParts() gives each free thread the next part. The
 * last part done wakes the caller.
 */
#include "core/worker_pool.h"

#include <algorithm>

namespace tavorin {

WorkerPool::WorkerPool(unsigned threads) {
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  threads_ = std::min(threads, kMaxThreads);
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  start_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void WorkerPool::takeParts(std::unique_lock<std::mutex>& lock) {
  while (next_ < parts_) {
    const unsigned k = next_++;
    const std::function<void(unsigned)>& task = *task_;
    lock.unlock();
    task(k);
    lock.lock();
    if (++done_ == parts_) finished_.notify_all();
  }
}

void WorkerPool::work() {
  unsigned long seen = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // Comparing rounds lets a worker that was not yet waiting when notified still join in, and
    // ignore a wake-up without work.
    start_.wait(lock, [&] { return ending_ || round_ != seen; });
    if (ending_) return;
    seen = round_;
    takeParts(lock);
  }
}

void WorkerPool::run(unsigned parts, const std::function<void(unsigned)>& task) {
  if (parts <= 1 || threads_ <= 1) {
    for (unsigned k = 0; k < parts; ++k) task(k);
    return;
  }
  while (workers_.size() + 1 < threads_) workers_.emplace_back([this] { work(); });
  std::unique_lock<std::mutex> lock(mutex_);
  task_ = &task;
  parts_ = parts;
  next_ = done_ = 0;
  ++round_;
  for (unsigned k = 1; k < parts && k <= workers_.size(); ++k) start_.notify_one();
  takeParts(lock);
  finished_.wait(lock, [&] { return done_ == parts_; });
  task_ = nullptr;
  // A worker waking late finds no parts left, and so never touches task_.
  parts_ = next_ = 0;
}

}  // namespace tavorin
