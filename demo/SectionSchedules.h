// The sections' time tables, as pure functions of the show clock t (ms), so
// that each boundary can be checked on its own. All ranges are open: at a
// bound the previous frame's value stays, which the functions report as
// kUnchanged.
#pragma once

#include <cstdint>

#include "gfx/PostMode.h"
#include "show/Cues.h"

constexpr int kUnchanged = -1;

// Section 1: the jupiter camera for t, cut on the bar.
int JupiterCameraAt(std::int64_t t);

// Section 2: the swarm's animation mode for t.
int SwarmModeAt(std::int64_t t);

// Section 4: what one frame draws and with which post-process modes.
// The modes are post-process mode words (PostMode).
struct TracerPhase {
  int tracer = 0;              // 9, 10 or 11; 0 draws no tracer
  bool eyeSwings = false;      // tracer 9's eye moves by 2 sinFast along z
  int firstCopyMode = kUnchanged;  // the neon tint with a tracer, else the mode left before
  int lastCopyMode = ModeWord(PostMode::Glitch);  // the second and last copies
  bool sceneDrawn = false;     // the alien scene over the tracer
  bool glow = false;           // the last copy is the blur composite
};
TracerPhase TracerPhaseAt(std::int64_t t);

// Section 5: the box and its outline until the switch, then the attractor
// and the film look.
constexpr std::int64_t kBoxVanishesMs = cues::kSwitchMs;
inline bool BoxShownAt(std::int64_t t) { return t < kBoxVanishesMs; }
inline int BoxCompositeModeAt(std::int64_t t) {
  return ModeWord(BoxShownAt(t) ? PostMode::Plain : PostMode::Film);
}

// Section 6: the bees until the greetings; the copy's look changes from the
// bright pass to the grade on the finale's fourth hit, just before.
constexpr std::int64_t kBeesEndMs = cues::kGreetingsMs;
constexpr std::int64_t kBallsModeChangeMs = cues::kFinaleHit4Ms;
inline bool BeesShownAt(std::int64_t t) { return t < kBeesEndMs; }
inline int BallsCompositeModeAt(std::int64_t t) {
  return ModeWord(t < kBallsModeChangeMs ? PostMode::Downsample : PostMode::Grade);
}
