// Sizes of the show's seven render textures, in creation order. Halves and
// quarters truncate toward zero (1366 x 768 gives quarters of 341 x 192).
#pragma once

#include <array>

struct TargetSize {
  int width;
  int height;
};

constexpr int kRenderTextureCount = 7;

// sceneTexture, sceneTexture2, halfTexture1, halfTexture2, glowTexture1,
// glowTexture2, shadowTexture.
std::array<TargetSize, kRenderTextureCount> RenderTextureSizes(int screenWidth, int screenHeight);

// The area of a sprite drawn into a full or a quarter-size target.
TargetSize FullTarget(int screenWidth, int screenHeight);
TargetSize QuarterTarget(int screenWidth, int screenHeight);
