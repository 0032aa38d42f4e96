#include "base/AllocatorPolicy.h"

#include <cstdlib>  // defines __GLIBC__ on the GNU C library
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace base {

namespace {
// Measured on the show at 1920 x 1080: two to eight arenas and thresholds of
// 128 to 256 KiB all land within a few MB of each other; these keep the
// frame times of every section unchanged.
constexpr int kArenas = 4;
constexpr int kOwnMappingBytes = 256 * 1024;
constexpr int kTrimBytes = 1024 * 1024;
}  // namespace

void UseShowAllocatorPolicy() {
#if defined(__GLIBC__)
  // A fixed mapping threshold also stops glibc raising it after each large
  // free, which otherwise moves every later large block into the heaps.
  mallopt(M_ARENA_MAX, kArenas);
  mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
  mallopt(M_TRIM_THRESHOLD, kTrimBytes);
#endif
}

}  // namespace base
