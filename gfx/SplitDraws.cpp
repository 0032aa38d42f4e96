#include "gfx/SplitDraws.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "gfx/CpuBlurPasses.h"

namespace {

constexpr int kMostWorkers = 15;

// Workers by the target's pixels, at most. Each keeps a float layer of the
// target's size, its own bins and its own compiled draws: about 47 MB at
// 1280 x 720 and 70 MB at 1920 x 1080, where the show's own memory has
// grown too. Five hold section 2 within its frame budget at 1280 x 720 (more
// cost more in the merge than they save); at 1920 x 1080 one keeps the show's
// peak near 600 MB, where a second would add 70 MB for a sixth of the
// section's frame time.
struct WorkersUpTo {
  double pixels;
  int workers;
};
constexpr WorkersUpTo kWorkersBySize[] = {
    {1280.0 * 720, 5},
    {1600.0 * 900, 2},
    {1920.0 * 1080, 1},
};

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
  const double pixels = double(width) * double(height);
  for (const WorkersUpTo& size : kWorkersBySize)
    if (pixels <= size.pixels) return std::clamp(std::min(cpus - 1, size.workers), 0, kMostWorkers);
  return 0;
}
