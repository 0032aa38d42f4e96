/*
 * Runs a pool of threads that take variants from one queue and replay them, each in its own GL
 * context. One mutex guards the queue, both counters and the stop flag; wake_ announces work or
 * the end, idle_ announces a counted job. A job counts as finished whether it was drawn, refused
 * or dropped, so the two counters meet once nothing is queued or running.
 */
#include "platform/d3d11/WarmUpWorkers.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/d3d11/ProgramCache.h"
#include "platform/dxgi/GlContext.h"

namespace d3d11 {

int WarmUpWorkers::UsefulCount() {
  for (const char* name : {"MESA_SHADER_CACHE_DISABLE", "MESA_GLSL_CACHE_DISABLE"}) {
    const char* v = std::getenv(name);
    if (v && (!std::strcmp(v, "1") || !std::strcmp(v, "true") || !std::strcmp(v, "yes"))) return 0;
  }
  cpu_set_t set;
  CPU_ZERO(&set);
  // A failed affinity call counts as one CPU and so gives no workers. Four CPUs give 3 workers,
  // sixteen give 8.
  const int cpus = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
  return std::clamp(cpus - 1, 0, 8);
}

WarmUpWorkers::WarmUpWorkers(int count) {
  for (int i = 0; i < count; ++i) threads_.emplace_back([this] { Run(); });
}

WarmUpWorkers::~WarmUpWorkers() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    finished_ += int(queue_.size());
    queue_.clear();
  }
  wake_.notify_all();
  // A thread looks at stopping_ only between jobs, so this waits for the draws already under way.
  for (std::thread& t : threads_) t.join();
}

void WarmUpWorkers::Submit(Job job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(job));
    ++submitted_;
  }
  wake_.notify_one();
}

int WarmUpWorkers::Finished() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return finished_;
}

int WarmUpWorkers::Submitted() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return submitted_;
}

bool WarmUpWorkers::WaitAll(int timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  return idle_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return finished_ == submitted_; });
}

void WarmUpWorkers::Run() {
  // Made on the thread that will use it, since a GL context is current on one thread at a time.
  std::unique_ptr<dxgi::GlContext> context = dxgi::GlContext::Create(nullptr);
  std::unique_ptr<ProgramCache> programs;
  std::unique_ptr<VariantReplayer> replayer;
  if (context) {
    programs = std::make_unique<ProgramCache>(ProgramCache::DefaultFolder());
    replayer = std::make_unique<VariantReplayer>(programs.get());
  }
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) break;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    // Without a context the job is only counted: the device's own draw
    // compiles the variant then.
    if (replayer) {
      replayer->Draw(job.variant, job.catalog);
      glFlush();
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++finished_;
    }
    idle_.notify_all();
  }
  // Taken down in reverse order: the replayer deletes GL objects, which needs the context, and it
  // holds a pointer to the program cache.
  replayer.reset();
  programs.reset();
  context.reset();
}

}  // namespace d3d11
