// A fixed set of threads, started once and kept, that run one job together
// and then wait for the next: work that repeats every frame pays for a wake-up
// rather than for starting threads.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class WorkerPool {
 public:
  // `workers` runners in all, the calling thread among them (at least 1).
  // When the system refuses a thread, the pool makes do with those it has.
  explicit WorkerPool(int workers);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // The runners, the caller included.
  int Size() const { return static_cast<int>(threads_.size()) + 1; }

  // Runs job(runner) on every runner (0 is the caller) and returns when all
  // have returned. Not reentrant; one caller at a time.
  void Run(const std::function<void(int)>& job);

 private:
  void Serve(int runner);

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  const std::function<void(int)>* job_ = nullptr;
  std::uint64_t generation_ = 0;
  int pending_ = 0;
  bool stopping_ = false;
};
