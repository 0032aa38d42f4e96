// The sections' time tables, as pure functions of the show clock t (ms), so
// that each boundary can be checked on its own. All ranges are open: at a
// bound the previous frame's value stays, which the functions report as
// kUnchanged.
#pragma once

#include <cstdint>

constexpr int kUnchanged = -1;

// Section 1: the jupiter camera for t, cut on the bar.
int JupiterCameraAt(std::int64_t t);

// Section 2: the swarm's animation mode for t.
int SwarmModeAt(std::int64_t t);

// Section 4: what one frame draws and with which post-process modes.
struct TracerPhase {
  int tracer = 0;              // 9, 10 or 11; 0 draws no tracer
  bool eyeSwings = false;      // tracer 9's eye moves by 2 sinFast along z
  int firstCopyMode = kUnchanged;  // 16 with a tracer, else the mode left before
  int lastCopyMode = 11;       // the second and last copies
  bool sceneDrawn = false;     // the alien scene over the tracer
  bool glow = false;           // the last copy is the blur composite
};
TracerPhase TracerPhaseAt(std::int64_t t);

// Section 5: the box and its outline until 96000 ms, then the attractor.
constexpr std::int64_t kBoxVanishesMs = 96000;
inline bool BoxShownAt(std::int64_t t) { return t < kBoxVanishesMs; }
inline int BoxCompositeModeAt(std::int64_t t) { return BoxShownAt(t) ? 0 : 4; }

// Section 6: the bees until 125800 ms; the copy's mode changes at 125700 ms.
constexpr std::int64_t kBeesEndMs = 125800;
constexpr std::int64_t kBallsModeChangeMs = 125700;
inline bool BeesShownAt(std::int64_t t) { return t < kBeesEndMs; }
inline int BallsCompositeModeAt(std::int64_t t) { return t < kBallsModeChangeMs ? 13 : 6; }
