// The curve and jitter table that the post-process pixel shader reads per draw:
// entry i holds a quartic falloff in x and a random jitter in w, both breathing
// with sin(elapsed seconds). Recomputed for every quad from the runtime's
// shared random generator, so the jitter depends on everything drawn before.
#pragma once

#include <cstdint>

struct CurveEntry {
  float x, y, z, w;
};
static_assert(sizeof(CurveEntry) == 16);

constexpr int kCurveTableEntries = 4096;
constexpr unsigned int kCurveTableBytes = kCurveTableEntries * sizeof(CurveEntry);

// Clamps the requested count (the target width) to what the table holds:
// negative counts give 0, counts above 4096 give 4096, so a target wider than
// 4096 pixels shares the last entry instead of writing past the table.
int ClampCurveCount(std::int32_t requested);

// Fills entries 0 .. n-1 of `table` (n = ClampCurveCount(count)) for the
// draw at `elapsedMs` and returns n. Draws n values from crt::rand, also when
// the curve is flat (elapsed 0), so the random sequence advances the same way
// on every draw of the same width. Entries from n on are left as they were.
int ComputeCurveTable(CurveEntry* table, std::int32_t count, std::int32_t elapsedMs);
