// The Windows runtime's process-wide pseudo-random generator. The program's
// arithmetic divides by 32767 and its effects depend on the exact sequence, so
// it never reaches the C library's own rand (a test checks the binaries).
#pragma once

namespace crt {

constexpr int kRandMax = 32767;

// state = state * 214013 + 2531011; result (state >> 16) & 0x7FFF.
int rand();
void srand(unsigned int seed);
// The sequence's state: srand(RandState()) later goes on exactly from here.
unsigned int RandState();

}  // namespace crt
