// The progress bar drawn over the loading picture while the show loads: a
// dark track across the lower part of the screen and a light fill from its
// left end, as long as the share of the loading done.
#pragma once

#include "fx/SpriteGeometry.h"

class Sprite;
class DemoGraphics;

// The track's and the fill's corners (percent of the screen) at `progress`
// (clamped to 0..1).
SpriteCorners LoadingBarTrack();
SpriteCorners LoadingBarFill(float progress);

extern const float kLoadingBarTrackColour[4];
extern const float kLoadingBarFillColour[4];
