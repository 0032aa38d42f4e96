/*
 * Runs a bounded queue of PNG jobs on worker threads. Submit adds a job, a worker takes it in Work
 * and writes it with WritePng, and Finish waits until none is queued or running. The mutex guards
 * the queue, the counters and the first error, and one condition variable announces each change to
 * submitters, workers and Finish alike.
 */
#include "tools/capture/PngWriterPool.h"

#include <algorithm>

// Two jobs per worker: 4 threads give a limit of 8, and 0 threads still give one worker and a
// limit of 2.
PngWriterPool::PngWriterPool(int threads) : limit_(static_cast<size_t>(std::max(1, threads)) * 2) {
  for (int i = 0; i < std::max(1, threads); ++i) workers_.emplace_back([this] { Work(); });
}

// Jobs still queued are worked off before the joins return, as a worker leaves only on an empty
// queue.
PngWriterPool::~PngWriterPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& t : workers_) t.join();
}

int PngWriterPool::DefaultThreads() {
  const unsigned cores = std::thread::hardware_concurrency();
  // 16 cores give 4 workers, 6 give 1, and an unknown count, reported as 0, also gives 1.
  return static_cast<int>(std::clamp(cores / 4, 1u, 4u));
}

bool PngWriterPool::Submit(std::string path, RgbImage image, std::string& error) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Running jobs count too, since each still holds its image in memory.
  changed_.wait(lock, [&] { return !error_.empty() || queue_.size() + busy_ < limit_; });
  if (!error_.empty()) {
    error = error_;
    return false;
  }
  queue_.push_back(Job{std::move(path), std::move(image)});
  lock.unlock();
  // Waiters of different kinds share the variable, so waking just one could wake the wrong one.
  changed_.notify_all();
  return true;
}

bool PngWriterPool::Finish(std::string& error) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return queue_.empty() && busy_ == 0; });
  error = error_;
  return error_.empty();
}

int PngWriterPool::Written() {
  std::lock_guard<std::mutex> lock(mutex_);
  return written_;
}

void PngWriterPool::Work() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      job = std::move(queue_.front());
      queue_.pop_front();
      ++busy_;
      // After a failure the rest are dropped: the tool is stopping.
      if (!error_.empty()) {
        --busy_;
        changed_.notify_all();
        continue;
      }
    }
    std::string error;
    // Done without the lock, so that workers encode in parallel and Submit is not held up.
    const bool ok = WritePng(job.path, job.image, error);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      --busy_;
      if (ok)
        ++written_;
      else if (error_.empty())
        error_ = error;
    }
    changed_.notify_all();
  }
}
