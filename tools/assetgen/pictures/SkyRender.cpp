/*
 * Links pixels and sky directions, and uses the link to paint the sky. Three builders each return
 * a SkyProjection whose two closures undo one another: one gives the direction seen at a pixel,
 * the other finds the pixel for a direction. RenderSky uses the first to fill a float buffer with
 * glow and the second to add stars, then compresses the sums into an image. The cube version
 * repeats that for six faces.
 */
#include "tools/assetgen/pictures/SkyRender.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/pictures/Parallel.h"

namespace assetgen::pictures {

SkyProjection CameraView(int width, int height, Vec3 forward, float verticalFov) {
  Vec3 f = Normalize(forward);
  // For a forward of exactly +Y or -Y this cross product is zero and Normalize returns +Z. That is
  // still perpendicular to f, so the basis stays valid.
  Vec3 right = Normalize(Cross({0, 1, 0}, f));
  Vec3 up = Cross(f, right);
  // Tangent units per pixel, used on both axes so pixels stay square. A 90 degree view 512 high
  // gives 1 / 256.
  float k = std::tan(verticalFov / 2) / (float(height) / 2);
  float cx = float(width) / 2, cy = float(height) / 2;
  SkyProjection p;
  p.width = width;
  p.height = height;
  p.direction = [=](float x, float y) { return Normalize(f + right * ((x - cx) * k) + up * ((cy - y) * k)); };
  p.project = [=](Vec3 d, float* x, float* y) {
    float z = Dot(d, f);
    // Rejects directions beside or behind the camera and keeps the divisions by z finite.
    if (z <= 0.01f) return false;
    *x = cx + Dot(d, right) / z / k;
    *y = cy - Dot(d, up) / z / k;
    return true;
  };
  return p;
}

SkyProjection LatitudeLongitude(int width, int height) {
  SkyProjection p;
  p.width = width;
  p.height = height;
  p.direction = [=](float x, float y) {
    // Here lat is the angle down from +Y, not from the equator. At x = 0.75 width and y = half the
    // height, both angles are 90 degrees and the direction is +X.
    float lon = (x / float(width) - 0.5f) * 2 * kPi, lat = y / float(height) * kPi;
    return Vec3{std::sin(lat) * std::sin(lon), std::cos(lat), std::sin(lat) * std::cos(lon)};
  };
  p.project = [=](Vec3 d, float* x, float* y) {
    *x = (0.5f + std::atan2(d.x, d.z) / (2 * kPi)) * float(width);
    *y = std::acos(std::clamp(d.y, -1.0f, 1.0f)) / kPi * float(height);
    return true;
  };
  return p;
}

SkyProjection CubeFace(int size, int face) {
  SkyProjection p;
  p.width = p.height = size;
  float half = float(size) / 2;
  p.direction = [=](float x, float y) { return Normalize(CubeDirection(face, x / half - 1, y / half - 1)); };
  p.project = [=](Vec3 d, float* x, float* y) {
    // Invert CubeDirection: the face axis component must be the positive one.
    float ma, s, t;
    switch (face) {
      case 0: ma = d.x, s = -d.z, t = -d.y; break;
      case 1: ma = -d.x, s = d.z, t = -d.y; break;
      case 2: ma = d.y, s = d.x, t = d.z; break;
      case 3: ma = -d.y, s = d.x, t = -d.z; break;
      case 4: ma = d.z, s = d.x, t = -d.y; break;
      default: ma = -d.z, s = -d.x, t = -d.y; break;
    }
    // For a unit direction within the face, ma is at least 1 / sqrt(3), about 0.58. The lower
    // limit also lets through stars just past the edge, whose light may reach into the face.
    if (ma <= 0.3f) return false;
    *x = (s / ma + 1) * half;
    *y = (t / ma + 1) * half;
    return true;
  };
  return p;
}

namespace {

void Splat(std::vector<Vec3>& buffer, int w, int h, float cx, float cy, float sigma, Vec3 color) {
  // At three sigma the Gaussian has fallen to about 0.011. Sigma 0.6 gives a radius of 2, its
  // fourfold halo a radius of 8.
  int r = int(std::ceil(sigma * 3));
  int x0 = std::max(0, int(cx) - r), x1 = std::min(w - 1, int(cx) + r);
  int y0 = std::max(0, int(cy) - r), y1 = std::min(h - 1, int(cy) + r);
  float k = 1.0f / (2 * sigma * sigma);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
      buffer[size_t(y) * w + x] += color * std::exp(-(dx * dx + dy * dy) * k);
    }
}

// Four thin rays of a very bright star, as a lens draws them.
void Spikes(std::vector<Vec3>& buffer, int w, int h, float cx, float cy, float length, Vec3 color) {
  for (int dir = 0; dir < 4; ++dir) {
    float ax = dir == 0 ? 1.f : dir == 1 ? -1.f : 0.f, ay = dir == 2 ? 1.f : dir == 3 ? -1.f : 0.f;
    // Starts two pixels out, leaving the core to Splat; a length of 2 or less draws nothing.
    for (float s = 2; s < length; s += 1) {
      int x = int(cx + ax * s), y = int(cy + ay * s);
      if (x < 0 || y < 0 || x >= w || y >= h) break;
      float fall = std::pow(1 - s / length, 2.0f);
      buffer[size_t(y) * w + x] += color * (0.18f * fall);
    }
  }
}

}  // namespace

Image RenderSky(const MilkyWaySky& sky, const SkyProjection& projection, float starSigma, float exposure) {
  int w = projection.width, h = projection.height;
  std::vector<Vec3> light(size_t(w) * h);
  // Glow assigns its pixels while stars add to theirs, so this pass must finish before the star
  // loop.
  ParallelRows(h, [&](int y) {
    for (int x = 0; x < w; ++x)
      light[size_t(y) * w + x] = sky.Glow(projection.direction(float(x) + 0.5f, float(y) + 0.5f));
  });
  // Star brightnesses are set for milkyred.jpg's pixels (about a thousandth of
  // a radian); where a pixel covers more sky, faint stars must fade out or a
  // small map turns into snow.
  float cx = float(w) / 2, cy = float(h) / 2;
  // The chord between neighbouring directions is close to their angle. A latitude-longitude map
  // 1024 wide gives about 0.0061, so starScale is about 0.16.
  float pixelAngle = Length(projection.direction(cx, cy) - projection.direction(cx + 1, cy));
  float starScale = std::min(1.0f, 0.00097f / std::max(pixelAngle, 1e-6f));
  for (const Star& star : sky.stars()) {
    float x, y;
    if (!projection.project(star.direction, &x, &y)) continue;
    if (x < -8 || y < -8 || x > float(w) + 8 || y > float(h) + 8) continue;
    Vec3 color = star.color * starScale;
    // Taken after scaling, so on coarser pictures fewer stars pass the halo and spike thresholds.
    float b = std::max({color.x, color.y, color.z});
    Splat(light, w, h, x, y, starSigma, color);
    if (b > 0.4f) Splat(light, w, h, x, y, starSigma * 4, color * 0.06f);
    if (b > 1.9f) Spikes(light, w, h, x, y, starSigma * 10 * b, color * 0.6f);
  }
  Image image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Vec3 c = light[size_t(y) * w + x] * exposure;
      // Soft shoulder instead of a hard clip, so bright cores keep their hue.
      auto shoulder = [](float v) { return v < 0.8f ? v : 0.8f + 0.2f * (1 - std::exp(-(v - 0.8f) * 5)); };
      // Both parts of the curve meet at 0.8 with slope 1. An input of 1.0 becomes about 0.93, and
      // larger ones approach 1.
      image.at(x, y) = Opaque({shoulder(c.x), shoulder(c.y), shoulder(c.z)});
    }
  return image;
}

CubeMap RenderSkyCube(const MilkyWaySky& sky, int size, float exposure) {
  CubeMap cube;
  cube.size = size;
  for (int f = 0; f < 6; ++f) cube.faces[f] = RenderSky(sky, CubeFace(size, f), 0.6f, exposure);
  return cube;
}

}  // namespace assetgen::pictures
