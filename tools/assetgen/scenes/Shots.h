// Camera shots: a camera that holds its first pose until its shot starts,
// moves through the shot and holds its last pose after it. Tracks start at
// frame 0, so the hold before the shot is a key at 0.
#pragma once

#include <functional>

#include "tools/assetgen/scenes/Authoring.h"

namespace assetgen::scenes {

inline Vec3 Lerp(Vec3 a, Vec3 b, double s) { return a + (b - a) * s; }

// `motion` takes s = 0 at startMs and 1 at endMs (scene clock); sampled every
// 4 frames from a little before the start to a little after the end.
// No key goes past `capFrame` (the scene's last frame: keys there set the loop).
c4e::Track ShotTrack(int startMs, int endMs, const std::function<Pose(double s)>& motion,
                     int capFrame = 1 << 30);

}  // namespace assetgen::scenes
