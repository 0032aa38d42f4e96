/*
 * Turns four corners in percent into six vertices centred on the target, repeating the two corners
 * that both triangles share.
 */
#include "fx/SpriteGeometry.h"

SpriteCorners FullScreenCorners() {
  return SpriteCorners{{{0, 0}, {100, 0}, {0, 100}, {100, 100}}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}};
}

void BuildSpriteVertices(const SpriteCorners& corners, const float colour[4], int targetWidth,
                         int targetHeight, QuadVertex out[kSpriteVertexCount]) {
  const float w = static_cast<float>(targetWidth);
  const float h = static_cast<float>(targetHeight);
  static constexpr int kCornerOrder[kSpriteVertexCount] = {0, 3, 2, 0, 1, 3};
  for (int v = 0; v < kSpriteVertexCount; ++v) {
    const int c = kCornerOrder[v];
    QuadVertex& q = out[v];
    // On an 800 x 600 target the corner (25, 10) lands at x = 200 - 400 = -200 and y = 300 - 60 =
    // 240.
    q.position[0] = corners.p[c][0] * (w / 100.0f) - w / 2.0f;
    q.position[1] = h / 2.0f - corners.p[c][1] * (h / 100.0f);
    q.position[2] = 1.0f;
    for (int k = 0; k < 4; ++k) q.colour[k] = colour[k];
    q.texcoord[0] = corners.uv[c][0];
    q.texcoord[1] = corners.uv[c][1];
  }
}
