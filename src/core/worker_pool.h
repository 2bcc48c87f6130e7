// Threads for work that splits into parts, such as reading a large menu tree or searching it: as
// many as the machine has processors (at most kMaxThreads), made when the pool is and ended with
// it, so that they exist only while the work that wants them does. A pool of one runs everything
// on the calling thread.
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
  static constexpr unsigned kMaxThreads = 8;

  // threads: how many run a task at once, the caller's own thread included; 0 for one a
  // processor.
  explicit WorkerPool(unsigned threads = 0);
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;
  ~WorkerPool();

  unsigned size() const { return static_cast<unsigned>(workers_.size()) + 1; }
  // Runs task(k) for every k in 0..size()-1 at once, k = 0 on the calling thread, and returns
  // when every one has returned.
  void run(const std::function<void(unsigned)>& task);

 private:
  void work(unsigned k);

  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable start_, finished_;
  const std::function<void(unsigned)>* task_ = nullptr;
  unsigned long round_ = 0;
  unsigned running_ = 0;
  bool ending_ = false;
};

// The part of 0..count-1 that part k of parts takes: [first, last).
inline void partOf(std::size_t count, unsigned parts, unsigned k, std::size_t& first,
                   std::size_t& last) {
  first = count * k / parts;
  last = count * (k + 1) / parts;
}

}  // namespace tavorin
