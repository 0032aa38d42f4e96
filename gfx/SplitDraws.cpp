#include "gfx/SplitDraws.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "gfx/CpuBlurPasses.h"

namespace {

constexpr int kMostWorkers = 15;
// Beyond this the front end's share falls below the merge and the extra
// partial targets (a float colour layer each) cost more than they save.
constexpr int kDefaultWorkers = 5;
// The partial targets' bytes a pixel (RGBA32F colour, depth-stencil, depth
// words) and what they may take by default: five workers at 1280 x 720, two
// at 1920 x 1080. With the bins each worker holds while it draws, a third
// worker at 1920 x 1080 raised the swarm's peak resident set by 75 MB.
constexpr double kBytesPerPixel = 24.0;
constexpr double kTargetBudget = 112.0 * 1024 * 1024;

// -1: unset (the adapter decides), else the count asked for.
int FromEnvironment() {
  const char* value = std::getenv("TESSARY_SPLIT_DRAWS");
  if (value == nullptr || *value == '\0') return -1;
  if (!std::strcmp(value, "off")) return 0;
  char* end = nullptr;
  const long n = std::strtol(value, &end, 10);
  if (end != value && *end == '\0' && n >= 0) return static_cast<int>(std::min<long>(n, kMostWorkers));
  static bool reported = false;
  if (!reported) {
    std::fprintf(stderr, "TESSARY_SPLIT_DRAWS: '%s' is neither off nor a count; the device decides\n", value);
    reported = true;
  }
  return -1;
}

}  // namespace

int SplitDrawWorkers(const char* adapterDescription, int width, int height) {
  static const int asked = FromEnvironment();
  if (asked >= 0) return asked;
  if (!IsSoftwareAdapter(adapterDescription) || width <= 0 || height <= 0) return 0;
  const int cpus = static_cast<int>(std::thread::hardware_concurrency());
  const int affordable = static_cast<int>(kTargetBudget / (kBytesPerPixel * width * height));
  return std::clamp(std::min(cpus - 1, affordable), 0, kDefaultWorkers);
}
