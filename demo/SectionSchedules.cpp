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
    {cues::kShowStartMs, cues::kCut1Ms, 0}, {cues::kCut1Ms, cues::kCut2Ms, 1}, {cues::kCut2Ms, cues::kCut3Ms, 2},
    {cues::kCut3Ms, cues::kCut4Ms, 3},      {cues::kCut4Ms, cues::kCut5Ms, 4}, {cues::kCut5Ms, cues::kCut6Ms, 5},
    {cues::kCut6Ms, cues::kDropMs, 6},
};

constexpr OpenRange kSwarmModes[] = {
    {cues::kDropMs, cues::kSwarmMode1Ms, 0},
    {cues::kSwarmMode1Ms, cues::kSwarmMode2Ms, 1},
    {cues::kSwarmMode2Ms, cues::kSwarmMode3Ms, 2},
    {cues::kSwarmMode3Ms, cues::kHeavyMs, 3},
};

constexpr std::int64_t kFirstTracerMs = cues::kFirstTracerMs;
constexpr std::int64_t kSecondTracerMs = cues::kSecondTracerMs;
constexpr std::int64_t kThirdTracerMs = cues::kAcidDropMs;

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
  if (phase.tracer != 0) phase.firstCopyMode = ModeWord(PostMode::NeonTint);
  // The section's first millisecond and the two hand-overs copy with the
  // glitch; the phases between them with their own looks.
  PostMode last = PostMode::Glitch;
  if (cues::kBreakMs < t && t < kSecondTracerMs) {
    last = PostMode::Streaks;
  } else if (kSecondTracerMs < t && t < kThirdTracerMs) {
    last = PostMode::Plain;
  }
  phase.lastCopyMode = ModeWord(last);
  phase.glow = t >= kThirdTracerMs;
  return phase;
}
