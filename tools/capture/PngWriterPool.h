// PNG frames encoded and written on worker threads while the show renders
// the next ones. At most a few frames wait at once (Submit blocks beyond
// that), so memory stays bounded at any size. The first failed write stops
// the pool: later frames are dropped and the failure is reported, naming the
// file and the reason.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/capture/PngFile.h"

class PngWriterPool {
 public:
  // `threads` workers (at least one).
  explicit PngWriterPool(int threads);
  ~PngWriterPool();
  PngWriterPool(const PngWriterPool&) = delete;
  PngWriterPool& operator=(const PngWriterPool&) = delete;

  // Queues `image` for `path`. False, with the reason in `error`, once a
  // write has failed.
  bool Submit(std::string path, RgbImage image, std::string& error);
  // Waits for every queued frame. False with the first failure's reason.
  bool Finish(std::string& error);
  // Frames written whole so far.
  int Written();

  // Workers for this machine: encoding shares the cores with the renderer.
  static int DefaultThreads();

 private:
  struct Job {
    std::string path;
    RgbImage image;
  };
  void Work();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> queue_;
  size_t busy_ = 0;        // jobs taken and not yet done
  size_t limit_;           // queued + busy at most
  bool stopping_ = false;
  int written_ = 0;
  std::string error_;      // the first failure
  std::vector<std::thread> workers_;
};
