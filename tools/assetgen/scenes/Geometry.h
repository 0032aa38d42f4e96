// Meshes for the scenes, built in the c4e writer's terms: shared vertices,
// triangles and one uv triple per face. Every builder appends to a Mesh and
// winds its triangles so that (p1 - p0) x (p2 - p0) points out of the surface,
// which is the front face the scene renderer keeps (clockwise on screen).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "scene/C4eDocument.h"

namespace assetgen::scenes {

using c4e::Vec3;

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Length(Vec3 a);
Vec3 Normalize(Vec3 a);

struct Uv {
  double u = 0.0, v = 0.0;
};

struct Mesh {
  std::vector<Vec3> vertices;
  std::vector<std::array<std::int32_t, 3>> faces;
  std::vector<c4e::FaceUv> faceUvs;

  std::int32_t AddVertex(Vec3 p);
  // Adds the triangle a, b, c, flipped if needed so that its normal points
  // along `outward`. Degenerate triangles are dropped.
  void AddTriangle(std::int32_t a, std::int32_t b, std::int32_t c, Uv ua, Uv ub, Uv uc, Vec3 outward);
  // Two triangles of the quad a, b, c, d (in order around it).
  void AddQuad(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, Uv ua, Uv ub, Uv uc, Uv ud,
               Vec3 outward);
  void Append(const Mesh& other);
  std::size_t TriangleCount() const { return faces.size(); }
};

// A sphere of `segments` columns and `rings` rows, uv latitude-longitude as the
// pictures are made: u = 0.5 + atan2(x, z) / 2 pi, v = 0 at the north pole.
// `shape` (optional) scales the radius per unit direction.
Mesh Sphere(Vec3 centre, double radius, int segments, int rings,
            const std::function<double(Vec3)>& shape = nullptr);

// A cube-sphere: the six faces of a cube of `divisions` x `divisions` quads
// each, blown up onto the sphere at equal angles, so it has no poles; uv in
// the cells of the skin atlas (pictures/SkinAtlas.h). Vertices on the cube's
// edges are shared, so smooth normals run across them. `shape` as for Sphere.
Mesh CubeSphere(Vec3 centre, double radius, int divisions, const std::function<double(Vec3)>& shape = nullptr);

// An axis-aligned box from `lo` to `hi`; uv in scene units times `uvPerUnit`,
// so panels keep their size on boxes of every shape.
Mesh Box(Vec3 lo, Vec3 hi, double uvPerUnit);

// A tube around a centre line c(s), s from 0 to 1, of radius r(s): `sides`
// around, `rows` along, u around (0..1), v along (0..1). Closed with a cone to
// a point at each end when `capped`.
struct TubeFrame {
  std::vector<Vec3> centre;  // rows + 1 points
  std::vector<double> radius;
};
Mesh Tube(const TubeFrame& frame, int sides, bool capped);
// The vertex positions a tube of the same topology has for another frame
// (vertex animation: each frame of a tube is a new centre line).
std::vector<Vec3> TubePositions(const TubeFrame& frame, int sides, bool capped);

// A straight cylinder between two points (pipes, pillars, antennae).
Mesh Cylinder(Vec3 from, Vec3 to, double radius, int sides, bool capped);

// A flat ring in the xz plane between radii r0 and r1, seen from both sides:
// u runs from the inner edge (0) to the outer one (1), v around (tiles).
Mesh Annulus(double r0, double r1, int segments, double vRepeats);

}  // namespace assetgen::scenes
