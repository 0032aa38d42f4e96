// Camera shots: a camera that holds its first pose until its shot starts,
// moves through the shot and holds its last pose after it. Tracks start at
// frame 0, so the hold before the shot is a key at 0.
#pragma once

#include <cstdint>
#include <functional>

#include "tools/assetgen/scenes/Authoring.h"

namespace assetgen::scenes {

inline Vec3 Lerp(Vec3 a, Vec3 b, double s) { return a + (b - a) * s; }

// `motion` takes s = 0 at startMs and 1 at endMs (scene clock); sampled every
// 4 frames from a little before the start to a little after the end.
// No key goes past `capFrame` (the scene's last frame: keys there set the loop).
c4e::Track ShotTrack(int startMs, int endMs, const std::function<Pose(double s)>& motion,
                     int capFrame = 1 << 30);

// The scene frame (40 ms each) at s of the shot from startMs to endMs.
inline double ShotFrame(std::int64_t startMs, std::int64_t endMs, double s) {
  return (static_cast<double>(startMs) + s * static_cast<double>(endMs - startMs)) / 40.0;
}

}  // namespace assetgen::scenes
