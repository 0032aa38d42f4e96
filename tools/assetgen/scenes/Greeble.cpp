// Section 2, under the swarm: a sci-fi megastructure. A long hull of panelled
// blocks with window lights, split by a main trench and three cross trenches,
// crusted with plating boxes, pipes along the trench walls and antennae with
// beacons on the roofs. Four cameras fly through it; the loop is 6880 ms, so
// the cuts at about 27930 and 34810 ms fall just after the flashes of the
// swarm's changes at 27885 and 34785 ms, hidden in their glare.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/pictures/TextureNames.h"
#include "tools/assetgen/scenes/Authoring.h"
#include "tools/assetgen/scenes/Scenes.h"

namespace assetgen::scenes {
namespace {

namespace tex = assetgen::textures;
constexpr double kPi = 3.14159265358979323846;
constexpr int kLastFrame = 172;  // 6880 ms
constexpr double kTrench = 6.0;  // half width of the main trench
constexpr double kCrossTrenches[] = {-80.0, 0.0, 80.0};
constexpr double kCrossHalfWidth = 6.0;
constexpr double kLength = 170.0;  // the hull runs from -kLength to kLength in z

struct Parts {
  Mesh hull, plate, pipes, beacons;
};

// Plating and small boxes over one face of a block: `n` boxes on the face
// with outward normal along axis `axis` (0 x, 1 y, 2 z) and sign `side`.
void Crust(Parts& parts, Random& rnd, Vec3 lo, Vec3 hi, int axis, int side, int n) {
  for (int i = 0; i < n; ++i) {
    double c[3], lo3[3] = {lo.x, lo.y, lo.z}, hi3[3] = {hi.x, hi.y, hi.z};
    Vec3 size{rnd.Range(0.6, 3.5), rnd.Range(0.4, 2.2), rnd.Range(0.6, 3.5)};
    double s3[3] = {size.x, size.y, size.z};
    s3[axis] = rnd.Range(0.15, 1.1);  // depth out of the face
    for (int a = 0; a < 3; ++a) c[a] = rnd.Range(lo3[a] + s3[a], hi3[a] - s3[a]);
    c[axis] = side > 0 ? hi3[axis] + 0.5 * s3[axis] : lo3[axis] - 0.5 * s3[axis];
    const Vec3 centre{c[0], c[1], c[2]}, half{0.5 * s3[0], 0.5 * s3[1], 0.5 * s3[2]};
    parts.plate.Append(Box(centre - half, centre + half, 0.3));
  }
}

void Block(Parts& parts, Random& rnd, Vec3 lo, Vec3 hi, int trenchSide) {
  parts.hull.Append(Box(lo, hi, 1.0 / 8.0));
  const double area = (hi.x - lo.x) * (hi.z - lo.z);
  Crust(parts, rnd, lo, hi, 1, 1, static_cast<int>(area / 16.0));
  // The wall that faces the main trench gets the most detail, and pipes.
  Crust(parts, rnd, lo, hi, 0, trenchSide, static_cast<int>((hi.z - lo.z) * (hi.y - lo.y) / 14.0));
  // The ends face the cross trenches and the slots between blocks.
  const int endBoxes = static_cast<int>((hi.x - lo.x) * (hi.y - lo.y) / 30.0);
  Crust(parts, rnd, lo, hi, 2, -1, endBoxes);
  Crust(parts, rnd, lo, hi, 2, 1, endBoxes);
  const double wallX = trenchSide > 0 ? hi.x : lo.x;
  for (int p = 0; p < 3; ++p) {
    const double y = 2.0 + p * 2.4 + rnd.Range(-0.3, 0.3);
    if (y > hi.y - 1.0) break;
    const double r = rnd.Range(0.3, 0.6);
    const double x = wallX + trenchSide * (r + 0.9);
    parts.pipes.Append(Cylinder({x, y, lo.z + 0.5}, {x, y, hi.z - 0.5}, r, 12, true));
  }
  // Antennae on some roofs, each with a beacon at its tip.
  if (rnd.Next() < 0.55) {
    const Vec3 base{rnd.Range(lo.x + 2, hi.x - 2), hi.y, rnd.Range(lo.z + 2, hi.z - 2)};
    const double h = rnd.Range(4.0, 11.0);
    parts.plate.Append(Box(base - Vec3{0.8, 0, 0.8}, base + Vec3{0.8, 0.8, 0.8}, 0.3));
    parts.pipes.Append(Cylinder(base, base + Vec3{0, h, 0}, 0.16, 8, false));
    parts.pipes.Append(Cylinder(base + Vec3{-1.2, 0.6 * h, 0}, base + Vec3{1.2, 0.6 * h, 0}, 0.08, 6, true));
    parts.beacons.Append(Sphere(base + Vec3{0, h + 0.25, 0}, 0.32, 12, 6));
  }
}

bool InCrossTrench(double z0, double z1) {
  for (double c : kCrossTrenches)
    if (z1 > c - kCrossHalfWidth && z0 < c + kCrossHalfWidth) return true;
  return false;
}

// A path through points, smooth at each of them (Catmull-Rom), s from 0 at
// the first point to 1 at the last, each span taking the same share of s.
Vec3 CatmullRom(const std::vector<Vec3>& points, double s) {
  const int spans = static_cast<int>(points.size()) - 1;
  const double x = std::clamp(s, 0.0, 1.0) * spans;
  const int i = std::min(static_cast<int>(x), spans - 1);
  const double t = x - i;
  const auto at = [&](int k) { return points[static_cast<std::size_t>(std::clamp(k, 0, spans))]; };
  const Vec3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
  return (p1 * 2.0 + (p2 - p0) * t + (p0 * 2.0 - p1 * 5.0 + p2 * 4.0 - p3) * (t * t) +
          (p1 * 3.0 - p0 - p2 * 3.0 + p3) * (t * t * t)) *
         0.5;
}

// Camera 2's path, evenly spaced: in from the side at the middle cross
// trench, round the corner and on down the main trench.
const std::vector<Vec3> kCrossRun = {{-62, 6, 0},   {-44, 5.5, 0.5}, {-26, 5, -0.5}, {-10, 4.5, 0.5},
                                     {-1, 4.5, 10}, {0.5, 5, 28},    {-0.5, 5, 46},  {0.5, 5.5, 64},
                                     {0, 6, 82},    {0, 7, 100}};

struct Flight {
  std::function<Vec3(double s)> path;  // s: 0..1 over the loop
  double lead;                          // how far ahead (in s) the camera looks
  Vec3 aimOffset;
  double roll;
};

}  // namespace

c4e::SceneDocument BuildGreeble() {
  SceneBuilder b("greeble");
  {
    c4e::Material& m = b.AddMaterial("hull", {0.72, 0.76, 0.85}, 1.0);
    WithTexture(m, tex::kMetalPanels);
    WithSpecular(m, {0.7, 0.8, 1.0}, 0.35, 0.45);
    WithNormalMap(m, tex::kMetalPanelsNormal);
    WithLuminance(m, tex::kWindowLights);
  }
  {
    c4e::Material& m = b.AddMaterial("plate", {0.62, 0.62, 0.66}, 1.0);
    WithTexture(m, tex::kMetalPlate);
    WithSpecular(m, {0.8, 0.85, 1.0}, 0.45, 0.35);
    WithNormalMap(m, tex::kMetalPlateNormal);
  }
  {
    c4e::Material& m = b.AddMaterial("pipe", {0.5, 0.42, 0.36}, 1.0);
    WithTexture(m, tex::kMetalPlate, c4e::kMixMultiply, 0.5);
    WithSpecular(m, {1.0, 0.9, 0.8}, 0.7, 0.15);
    WithReflection(m, tex::kSpaceReflection);
  }
  {
    c4e::Material& m = b.AddMaterial("beacon", {1.0, 0.25, 0.1}, 1.0);
    WithLuminance(m, tex::kPlasma);
  }

  Parts parts;
  Random rnd(0x6EEB1E);
  // The trench floor is plating: window lights belong on the blocks' walls.
  parts.plate.Append(Box({-64, -4, -kLength - 10}, {64, 0, kLength + 10}, 1.0 / 8.0));
  // Two rows of blocks each side of the main trench, with a narrow slot
  // between the rows.
  const double rows[2][2] = {{kTrench, 28.0}, {31.0, 60.0}};
  for (int side = -1; side <= 1; side += 2)
    for (int row = 0; row < 2; ++row) {
      double z = -kLength;
      while (z < kLength) {
        const double len = rnd.Range(14.0, 30.0);
        const double z1 = std::min(z + len, kLength);
        if (!InCrossTrench(z, z1)) {
          const double h = row == 0 ? rnd.Range(11.0, 18.0) : rnd.Range(14.0, 26.0);
          const double x0 = side > 0 ? rows[row][0] : -rows[row][1];
          const double x1 = side > 0 ? rows[row][1] : -rows[row][0];
          Block(parts, rnd, {x0, 0, z}, {x1, h, z1}, row == 0 ? -side : side);
          z = z1 + 2.0;
        } else {
          z += 3.0;
        }
      }
    }
  // Conduits along the trench floor.
  for (int side = -1; side <= 1; side += 2)
    parts.pipes.Append(Cylinder({side * 4.2, 0.75, -kLength}, {side * 4.2, 0.75, kLength}, 0.75, 16, false));

  b.AddMesh("hull", "hull", parts.hull, false);
  b.AddMesh("plating", "plate", parts.plate, false);
  b.AddMesh("pipes", "pipe", parts.pipes, true);
  b.AddMesh("beacons", "beacon", parts.beacons, true);

  // Flights: each camera aims at a null that runs ahead of it on its path.
  const Flight flights[] = {
      // 0: down the main trench, weaving.
      {[](double s) {
         return Vec3{1.8 * std::sin(2.0 * kPi * 1.5 * s), 4.5 + 1.5 * std::sin(2.0 * kPi * s), -150.0 + 250.0 * s};
       },
       0.08, {0, -0.8, 0}, 0.18},
      // 1: over the roofs, diagonally, looking down into the trenches.
      {[](double s) { return Vec3{-55.0 + 95.0 * s, 42.0 - 8.0 * s, -60.0 + 70.0 * s}; }, 0.16, {0, -16.0, 0},
       -0.12},
      // 2: in along the middle cross trench, then a turn into the main one.
      {[](double s) { return CatmullRom(kCrossRun, s); }, 0.07, {0, -0.6, 0}, 0.25},
      // 3: low in the trench, then climbing out over the roofs.
      {[](double s) { return Vec3{0.5, 3.0 + 24.0 * s * s, 120.0 - 190.0 * s}; }, 0.1, {0, -9.0, 0}, -0.2},
  };
  int index = 0;
  for (const Flight& flight : flights) {
    const std::uint64_t aim = b.AddNull("aim " + std::to_string(index));
    b.Object(aim).track = SampledTrack(kLastFrame, 3, [&flight](double f) {
      const double s = f / kLastFrame;
      return At(flight.path(s + flight.lead) + flight.aimOffset);
    });
    b.AddCamera("flight " + std::to_string(index), aim, {}, SampledTrack(kLastFrame, 3, [&flight](double f) {
                  const double s = f / kLastFrame;
                  return At(flight.path(s), {0, 0, flight.roll * std::sin(2.0 * kPi * s)});
                }));
    ++index;
  }

  const std::uint64_t centre = b.AddNull("centre");
  b.AddLight("starlight", c4e::kLightDistant, centre, {0.72, 0.82, 1.0}, 1.05, {-40, 80, -60});
  b.AddLight("nebula", c4e::kLightDistant, centre, {0.95, 0.45, 0.28}, 0.45, {60, 15, 80});
  for (int i = 0; i < 3; ++i)
    b.AddLight("trench lamp " + std::to_string(i), c4e::kLightPoint, centre, {1.0, 0.55, 0.25}, 3.0,
               {0.0, 3.0, kCrossTrenches[i]}, 38.0);
  b.doc.environment.color = {0.35, 0.4, 0.5};
  b.doc.environment.strength = 0.12;
  return b.doc;
}

}  // namespace assetgen::scenes
