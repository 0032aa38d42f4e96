/*
 * Projects a direction onto the plane facing the box's centre and measures there how far inside
 * the soft-edged rectangle it falls.
 */
#include "tools/assetgen/pictures/SoftBox.h"

#include <cmath>

namespace assetgen::pictures {

float BoxMask(const SoftBox& box, Vec3 dir, float soft, float* falloff) {
  Vec3 c = Normalize(box.centre);
  // Switches axis near the vertical, where a cross product with +Y would shrink towards zero.
  Vec3 helper = std::fabs(c.y) > 0.9f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
  Vec3 right = Normalize(Cross(helper, c)), up = Cross(c, right);
  float z = Dot(dir, c);
  // Returns without writing falloff, so callers must initialise it.
  if (z <= 0.05f) return 0.0f;
  float x = Dot(dir, right) / z, y = Dot(dir, up) / z;
  float mx = 1 - SmoothStep(box.halfW - soft, box.halfW + soft, std::fabs(x));
  float my = 1 - SmoothStep(box.halfH - soft, box.halfH + soft, std::fabs(y));
  // Diffusion fabric: brightest in the middle.
  *falloff = 1.0f - 0.35f * (x * x / (box.halfW * box.halfW) + y * y / (box.halfH * box.halfH)) * 0.5f;
  return mx * my;
}

}  // namespace assetgen::pictures
