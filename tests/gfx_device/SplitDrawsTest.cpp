// How many workers share the swarm's draw by default: several on software GL
// at the show's usual sizes, fewer as the screen grows (each keeps partial
// targets of the screen's size), none on a real GPU.
#include "gfx/SplitDraws.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace {

struct SizeCase {
  const char* adapter;
  int width, height;
  int workers;  // before the machine's own bound (its cores less one)
};

TEST(SplitDraws, DefaultWorkersShrinkAsTheScreenGrows) {
  if (std::getenv("TESSARY_SPLIT_DRAWS") != nullptr) GTEST_SKIP() << "TESSARY_SPLIT_DRAWS is set";
  const char* const software = "llvmpipe (LLVM 15.0.6, 256 bits)";
  const SizeCase cases[] = {
      {software, 640, 360, 5},
      {software, 1280, 720, 5},
      {software, 1366, 768, 2},
      {software, 1600, 900, 2},
      {software, 1920, 1080, 1},
      {software, 1920, 1200, 0},
      {software, 2560, 1440, 0},
      {software, 3840, 2160, 0},
      {software, 0, 0, 0},
      {"AMD Radeon RX 6800 (radeonsi, navi21, LLVM 15.0.6, DRM 3.49)", 1280, 720, 0},
      {nullptr, 1280, 720, 0},
  };
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  for (const SizeCase& c : cases)
    EXPECT_EQ(SplitDrawWorkers(c.adapter, c.width, c.height), std::clamp(std::min(c.workers, cores - 1), 0, 5))
        << (c.adapter ? c.adapter : "(none)") << " at " << c.width << "x" << c.height;
}

}  // namespace
