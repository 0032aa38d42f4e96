#include "demo/SectionSchedules.h"

namespace {

struct OpenRange {
  std::int64_t after;   // exclusive
  std::int64_t before;  // exclusive
  int value;
};

// The first open range that holds t, else kUnchanged.
template <int N>
int ValueIn(const OpenRange (&table)[N], std::int64_t t) {
  for (const OpenRange& r : table) {
    if (r.after < t && t < r.before) return r.value;
  }
  return kUnchanged;
}

// The cuts follow the music's bars; the radial flashes start on the same
// milliseconds.
constexpr OpenRange kJupiterCameras[] = {
    {0, 1745, 0},     {1745, 3460, 1},  {3460, 5175, 2},   {5175, 6885, 3},
    {6885, 8600, 4},  {8600, 10315, 5}, {10315, 14170, 6},
};

constexpr OpenRange kSwarmModes[] = {
    {14170, 27885, 0},
    {27885, 31440, 1},
    {31440, 34785, 2},
    {34785, 41000, 3},
};

constexpr std::int64_t kFirstTracerMs = 55500;
constexpr std::int64_t kSecondTracerMs = 61500;
constexpr std::int64_t kThirdTracerMs = 68500;

}  // namespace

int JupiterCameraAt(std::int64_t t) { return ValueIn(kJupiterCameras, t); }

int SwarmModeAt(std::int64_t t) { return ValueIn(kSwarmModes, t); }

TracerPhase TracerPhaseAt(std::int64_t t) {
  TracerPhase phase;
  if (kFirstTracerMs < t && t < kSecondTracerMs) {
    phase.tracer = 11;
  } else if (kSecondTracerMs < t && t < kThirdTracerMs) {
    phase.tracer = 10;
  } else if (t > kThirdTracerMs) {
    phase.tracer = 9;
    phase.eyeSwings = true;
    phase.sceneDrawn = true;
  }
  if (phase.tracer != 0) phase.firstCopyMode = 16;
  // 55000 itself (the section's first millisecond) and the two hand-overs
  // copy with 11; the phases between them with their own modes.
  if (55000 < t && t < kSecondTracerMs) {
    phase.lastCopyMode = 15;
  } else if (kSecondTracerMs < t && t < kThirdTracerMs) {
    phase.lastCopyMode = 0;
  } else {
    phase.lastCopyMode = 11;
  }
  phase.glow = t >= kThirdTracerMs;
  return phase;
}
