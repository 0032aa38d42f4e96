#include "demo/LoadingBar.h"

#include <algorithm>

namespace {

// Centred, a third of the width, thin, below the middle of the picture.
constexpr float kLeft = 33.0f, kRight = 67.0f, kTop = 88.0f, kBottom = 89.5f;

SpriteCorners Box(float left, float right) {
  return {{{left, kTop}, {right, kTop}, {left, kBottom}, {right, kBottom}},
          {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}}};
}

}  // namespace

const float kLoadingBarTrackColour[4] = {0.16f, 0.16f, 0.18f, 1.0f};
const float kLoadingBarFillColour[4] = {0.92f, 0.90f, 0.86f, 1.0f};

SpriteCorners LoadingBarTrack() { return Box(kLeft, kRight); }

SpriteCorners LoadingBarFill(float progress) {
  const float p = std::clamp(progress, 0.0f, 1.0f);
  return Box(kLeft, kLeft + (kRight - kLeft) * p);
}
