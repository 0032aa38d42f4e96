// Threads with GL contexts of their own that draw draw variants (see
// VariantReplay.h) while the program goes on loading. A software GL compiles
// a variant on the thread that draws it, so several contexts compile several
// at once. llvmpipe does not share compiled code between contexts, not even
// shared ones; what a worker compiles reaches the device's context through
// Mesa's shader cache on disk, where the device's own draw of the same
// variant then finds it. The contexts are headless (EGL surfaceless)
// whatever the device's context is.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/d3d11/VariantReplay.h"

namespace d3d11 {

class WarmUpWorkers {
 public:
  // How many workers pay here: one less than the CPUs this process may run
  // on, at most 8; none with one CPU or with Mesa's shader cache switched
  // off (nothing would reach the device's context then).
  static int UsefulCount();

  explicit WarmUpWorkers(int count);
  // Drops what is queued and joins the threads.
  ~WarmUpWorkers();
  WarmUpWorkers(const WarmUpWorkers&) = delete;
  WarmUpWorkers& operator=(const WarmUpWorkers&) = delete;

  struct Job {
    DrawVariant variant;
    ReplayCatalog catalog;  // the variant's stages and layout, sources only
  };
  void Submit(Job job);
  // Jobs finished (drawn or refused) and submitted so far.
  int Finished() const;
  int Submitted() const;
  // Waits until every submitted job is finished or `timeoutMs` passed; true
  // when all are.
  bool WaitAll(int timeoutMs);

 private:
  void Run();

  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> queue_;
  int submitted_ = 0, finished_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace d3d11
