/*
 * Works out render target sizes from the screen size, with one quarter-size rule for both sprite
 * areas and textures.
 */
#include "demo/RenderTextureSizes.h"

TargetSize FullTarget(int screenWidth, int screenHeight) { return {screenWidth, screenHeight}; }

// A side shorter than 4 pixels gives 0.
TargetSize QuarterTarget(int screenWidth, int screenHeight) {
  return {screenWidth / 4, screenHeight / 4};
}

std::array<TargetSize, kRenderTextureCount> RenderTextureSizes(int screenWidth, int screenHeight) {
  const TargetSize full = FullTarget(screenWidth, screenHeight);
  const TargetSize half{screenWidth / 2, screenHeight / 2};
  const TargetSize quarter = QuarterTarget(screenWidth, screenHeight);
  // Position alone tells the textures apart; the last entry is the shadow map, at full size.
  return {full, full, half, half, quarter, quarter, full};
}
