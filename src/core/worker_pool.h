// Threads for work that splits into parts, such as reading a large menu tree or searching it: as
// many as the machine has processors (at most kMaxThreads), made when work first comes in more
// than one part and ended with the pool, so that they exist only while the work that wants them
// does. A pool of one runs everything on the calling thread.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tavorin {

class WorkerPool {
 public:
  static constexpr unsigned kMaxThreads = 16;

  // threads: how many run a task at once, the caller's own thread included; 0 for one a
  // processor.
  explicit WorkerPool(unsigned threads = 0);
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;
  ~WorkerPool();

  unsigned size() const { return threads_; }
  // Runs task(k) for every k in 0..parts-1 and returns when every one has returned. The calling
  // thread takes parts too, as many as no worker has taken yet, so that a worker slow to wake
  // (the machine busy with other work) holds nothing up: it finds every part taken.
  void run(unsigned parts, const std::function<void(unsigned)>& task);
  // One part for each thread.
  void run(const std::function<void(unsigned)>& task) { run(size(), task); }

 private:
  void work();
  // Takes the parts of the current round that are left; with the lock held on entry and exit.
  void takeParts(std::unique_lock<std::mutex>& lock);

  unsigned threads_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable start_, finished_;
  const std::function<void(unsigned)>* task_ = nullptr;
  unsigned long round_ = 0;
  unsigned parts_ = 0, next_ = 0, done_ = 0;
  bool ending_ = false;
};

// The part of 0..count-1 that part k of parts takes: [first, last).
inline void partOf(std::size_t count, unsigned parts, unsigned k, std::size_t& first,
                   std::size_t& last) {
  first = count * k / parts;
  last = count * (k + 1) / parts;
}

}  // namespace tavorin
