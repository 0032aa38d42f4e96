// What a device keeps for its split draws (SplitDraw.h): the worker contexts,
// made at the first split draw, the partial targets and the merge pass.
#pragma once

#include <memory>

#include "platform/d3d11/SplitTargets.h"
#include "platform/d3d11/SplitWorkers.h"

namespace d3d11 {

class SplitDrawer {
 public:
  SplitDrawer() = default;
  // Stops the workers and deletes the targets; the device's context must be
  // current.
  ~SplitDrawer();
  SplitDrawer(const SplitDrawer&) = delete;
  SplitDrawer& operator=(const SplitDrawer&) = delete;

  // The workers, `count` of them at the first call (later calls keep those);
  // null when they cannot be made, then and from then on.
  SplitWorkers* Workers(int count);
  // A split draw ran this frame (or not): a frame presented without one gives
  // the partial targets back, which at a large size are a float colour layer
  // per worker. The workers go after a second of frames without one (their
  // contexts hold their own compiled draws and bins, about 20 MB each at
  // 1920 x 1080), to be made again by the next split draw.
  void Drew() { drewThisFrame_ = true; }
  void Presented();
  static constexpr int kIdlePresentsBeforeRelease = 30;
  bool HasWorkers() const { return workers_ != nullptr; }

  SplitTargets targets;
  SplitMerge merge;

 private:
  std::unique_ptr<SplitWorkers> workers_;
  bool refused_ = false;
  bool drewThisFrame_ = false;
  int idlePresents_ = 0;
};

}  // namespace d3d11
