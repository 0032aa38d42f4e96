/*
 * Run publishes a job under the mutex, wakes the threads, does runner 0's share itself and waits
 * for the count of unfinished threads to reach zero. Each thread loops in Serve until the
 * destructor stops it.
 */
#include "gfx/WorkerPool.h"

#include <algorithm>
#include <system_error>

WorkerPool::WorkerPool(int workers) {
  const int extra = std::max(workers, 1) - 1;
  threads_.reserve(static_cast<size_t>(extra));
  for (int i = 0; i < extra; ++i) {
    try {
      threads_.emplace_back(&WorkerPool::Serve, this, i + 1);
    } catch (const std::system_error&) {
      break;
    }
  }
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void WorkerPool::Run(const std::function<void(int)>& job) {
  if (threads_.empty()) {
    job(0);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the address is kept; it stays valid because Run waits for every thread before
    // returning.
    job_ = &job;
    pending_ = static_cast<int>(threads_.size());
    ++generation_;
  }
  wake_.notify_all();
  job(0);
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return pending_ == 0; });
  job_ = nullptr;
}

void WorkerPool::Serve(int runner) {
  std::uint64_t seen = 0;
  for (;;) {
    const std::function<void(int)>* job = nullptr;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // Comparing generations makes a thread run each job once, despite spurious wake-ups or a
      // notification sent before it waited.
      wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
      job = job_;
    }
    (*job)(runner);
    bool last = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      last = --pending_ == 0;
    }
    if (last) done_.notify_one();
  }
}
