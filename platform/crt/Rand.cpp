#include "platform/crt/Rand.h"

#include <cstdint>

namespace {
// One sequence for the whole process, seeded with 1 as on Windows.
std::uint32_t gState = 1;
}  // namespace

namespace crt {

int rand() {
  gState = gState * 214013u + 2531011u;
  return static_cast<int>((gState >> 16) & 0x7FFF);
}

void srand(unsigned int seed) { gState = seed; }

unsigned int RandState() { return gState; }

}  // namespace crt
