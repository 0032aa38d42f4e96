/*
 * Turns simple shapes into indexed triangle meshes for the scene builders. Each shape adds its
 * vertices first, then passes their indices and a rough outward direction to the mesh, which
 * settles the winding, so the shape code need not care about corner order. Texture coordinates are
 * stored per face corner, which lets one vertex carry different values on the two sides of a seam.
 * Tubes split positions from faces, so an animated tube can supply new positions for unchanged
 * faces.
 */
#include "tools/assetgen/scenes/Geometry.h"

#include <cmath>
#include <map>
#include <tuple>

#include "tools/assetgen/pictures/SkinAtlas.h"

namespace assetgen::scenes {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

double Length(Vec3 a) { return std::sqrt(Dot(a, a)); }

// A vector too short to have a direction gives +y, so callers get a unit vector even when two
// points coincide.
Vec3 Normalize(Vec3 a) {
  const double l = Length(a);
  return l > 1e-12 ? a * (1.0 / l) : Vec3{0.0, 1.0, 0.0};
}

std::int32_t Mesh::AddVertex(Vec3 p) {
  vertices.push_back(p);
  return static_cast<std::int32_t>(vertices.size() - 1);
}

// The indices must already exist in `vertices`. The length of `n` is twice the triangle's area,
// and a sliver returns before either push, so `faces` and `faceUvs` stay the same length and in
// the same order.
void Mesh::AddTriangle(std::int32_t a, std::int32_t b, std::int32_t c, Uv ua, Uv ub, Uv uc, Vec3 outward) {
  const Vec3 pa = vertices[static_cast<std::size_t>(a)];
  const Vec3 n = Cross(vertices[static_cast<std::size_t>(b)] - pa, vertices[static_cast<std::size_t>(c)] - pa);
  if (Length(n) < 1e-12) return;
  if (Dot(n, outward) < 0.0) {
    // Corner and texture coordinate swap together; swapping only the indices would mirror the
    // picture on flipped triangles.
    std::swap(b, c);
    std::swap(ub, uc);
  }
  faces.push_back({a, b, c});
  c4e::FaceUv uv;
  uv.u[0] = ua.u, uv.v[0] = ua.v;
  uv.u[1] = ub.u, uv.v[1] = ub.v;
  uv.u[2] = uc.u, uv.v[2] = uc.v;
  faceUvs.push_back(uv);
}

// Splits along the diagonal a-c. Each half is wound and tested for area on its own, so if two
// neighbouring corners coincide one half is dropped and the other stays.
void Mesh::AddQuad(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, Uv ua, Uv ub, Uv uc, Uv ud,
                   Vec3 outward) {
  AddTriangle(a, b, c, ua, ub, uc, outward);
  AddTriangle(a, c, d, ua, uc, ud, outward);
}

void Mesh::Append(const Mesh& other) {
  // Must be read before the insert below. With 24 vertices already present, an appended face {0,
  // 1, 2} becomes {24, 25, 26}.
  const auto base = static_cast<std::int32_t>(vertices.size());
  vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
  for (const auto& f : other.faces) faces.push_back({f[0] + base, f[1] + base, f[2] + base});
  faceUvs.insert(faceUvs.end(), other.faceUvs.begin(), other.faceUvs.end());
}

Mesh Sphere(Vec3 centre, double radius, int segments, int rings, const std::function<double(Vec3)>& shape) {
  Mesh mesh;
  // Row 0 and row `rings` are the poles, one vertex each.
  std::vector<std::int32_t> index;
  for (int j = 0; j <= rings; ++j) {
    const double theta = kPi * j / rings;
    const int columns = (j == 0 || j == rings) ? 1 : segments;
    for (int i = 0; i < columns; ++i) {
      // Starting at -pi puts the seam at -z and makes u agree with i / segments: halfway round,
      // phi is 0, the direction is +z and u is 0.5.
      const double phi = 2.0 * kPi * i / segments - kPi;
      const Vec3 d{std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi)};
      const double r = radius * (shape ? shape(d) : 1.0);
      index.push_back(mesh.AddVertex(centre + d * r));
    }
  }
  const auto at = [&](int i, int j) {
    if (j == 0) return index[0];
    if (j == rings) return index.back();
    // Skips the single north pole vertex, then counts whole rows. With 16 segments, at(16, 2) is 1
    // + 16 + 0 = 17, the same vertex as at(0, 2), so the surface closes while u still runs on to
    // 1.
    return index[static_cast<std::size_t>(1 + (j - 1) * segments + (i % segments))];
  };
  for (int j = 0; j < rings; ++j) {
    for (int i = 0; i < segments; ++i) {
      const double u0 = static_cast<double>(i) / segments, u1 = static_cast<double>(i + 1) / segments;
      const double v0 = static_cast<double>(j) / rings, v1 = static_cast<double>(j + 1) / rings;
      const std::int32_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
      const Vec3 mid = (mesh.vertices[static_cast<std::size_t>(a)] + mesh.vertices[static_cast<std::size_t>(c)]) * 0.5;
      const Vec3 out = mid - centre;
      // At a pole two corners of the quad are the same vertex, so one triangle is enough. The pole
      // corner takes the u of the column's middle, so the picture leans to neither side.
      if (j == 0)
        mesh.AddTriangle(a, c, d, {0.5 * (u0 + u1), v0}, {u1, v1}, {u0, v1}, out);
      else if (j == rings - 1)
        mesh.AddTriangle(a, b, d, {u0, v0}, {u1, v0}, {0.5 * (u0 + u1), v1}, out);
      else
        mesh.AddQuad(a, b, c, d, {u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}, out);
    }
  }
  return mesh;
}

// Vertices are numbered in the order the grid first reaches them, and the lookup uses the
// direction before `shape` is applied. Two calls with the same `divisions` therefore number their
// vertices alike whatever the shape, which vertex keys made from repeated calls depend on.
Mesh CubeSphere(Vec3 centre, double radius, int divisions, const std::function<double(Vec3)>& shape) {
  namespace atlas = assetgen::pictures::atlas;
  Mesh mesh;
  // Edge points of two faces are the same direction up to rounding: one
  // vertex for them, found by the direction rounded to a fine grid.
  std::map<std::tuple<long long, long long, long long>, std::int32_t> shared;
  const auto vertexAt = [&](int face, double s, double t) {
    double raw[3];
    atlas::FaceDirection(face, s, t, raw);
    const Vec3 d = Normalize({raw[0], raw[1], raw[2]});
    const auto key = std::make_tuple(std::llround(d.x * 1e9), std::llround(d.y * 1e9), std::llround(d.z * 1e9));
    const auto found = shared.find(key);
    if (found != shared.end()) return found->second;
    const std::int32_t index = mesh.AddVertex(centre + d * (radius * (shape ? shape(d) : 1.0)));
    shared.emplace(key, index);
    return index;
  };
  const auto uvAt = [](int face, double s, double t) {
    Uv uv;
    atlas::FaceUv(face, s, t, &uv.u, &uv.v);
    return uv;
  };
  for (int face = 0; face < atlas::kFaces; ++face) {
    for (int j = 0; j < divisions; ++j) {
      for (int i = 0; i < divisions; ++i) {
        // The upper edge of one cell and the lower edge of the next come from the same expression,
        // so they match exactly. Four divisions give -1, -0.5, 0, 0.5 and 1.
        const double s0 = -1.0 + 2.0 * i / divisions, s1 = -1.0 + 2.0 * (i + 1) / divisions;
        const double t0 = -1.0 + 2.0 * j / divisions, t1 = -1.0 + 2.0 * (j + 1) / divisions;
        const std::int32_t a = vertexAt(face, s0, t0), b = vertexAt(face, s1, t0), c = vertexAt(face, s1, t1),
                           d = vertexAt(face, s0, t1);
        const Vec3 out = (mesh.vertices[static_cast<std::size_t>(a)] + mesh.vertices[static_cast<std::size_t>(c)]) * 0.5 - centre;
        mesh.AddQuad(a, b, c, d, uvAt(face, s0, t0), uvAt(face, s1, t0), uvAt(face, s1, t1), uvAt(face, s0, t1), out);
      }
    }
  }
  return mesh;
}

// `lo` must lie below `hi` on each axis: the normals passed below are fixed, so a reversed axis
// would turn faces inwards.
Mesh Box(Vec3 lo, Vec3 hi, double uvPerUnit) {
  Mesh mesh;
  // Each face has its own four corners, so flat and smooth shading agree.
  const auto face = [&](Vec3 o, Vec3 du, Vec3 dv, Vec3 n) {
    const std::int32_t a = mesh.AddVertex(o), b = mesh.AddVertex(o + du), c = mesh.AddVertex(o + du + dv),
                       d = mesh.AddVertex(o + dv);
    const double lu = Length(du) * uvPerUnit, lv = Length(dv) * uvPerUnit;
    // Offset by the face's position so neighbouring boxes do not repeat the
    // same patch of texture.
    const double su = Dot(o, Normalize(du)) * uvPerUnit, sv = Dot(o, Normalize(dv)) * uvPerUnit;
    // v falls as `dv` rises, so the top edge gets the smaller v. A front face from x = 14 to 17.2
    // at 0.25 per unit runs from u = 3.5 to 4.3.
    mesh.AddQuad(a, b, c, d, {su, sv + lv}, {su + lu, sv + lv}, {su + lu, sv}, {su, sv}, n);
  };
  const Vec3 s = hi - lo;
  const Vec3 X{s.x, 0, 0}, Y{0, s.y, 0}, Z{0, 0, s.z};
  // Round the four sides `du` keeps one sense of rotation (+x, +z, -x, -z), so no side shows the
  // texture mirrored against the others.
  face(lo, X, Y, {0, 0, -1});                        // front (-z)
  face(lo + Z + X, X * -1.0, Y, {0, 0, 1});          // back (+z)
  face(lo + Z, Z * -1.0, Y, {-1, 0, 0});             // left (-x)
  face(lo + X, Z, Y, {1, 0, 0});                     // right (+x)
  face(lo + Y, X, Z, {0, 1, 0});                     // top
  face(lo + Z, X, Z * -1.0, {0, -1, 0});             // bottom
  return mesh;
}

// Lays out ring after ring, `sides` points each, then the two cap centres. Tube computes its
// indices from this order, so the two must change together. `radius` needs an entry for each
// centre point; fewer than two points give an empty result.
std::vector<Vec3> TubePositions(const TubeFrame& frame, int sides, bool capped) {
  std::vector<Vec3> out;
  const std::size_t rows = frame.centre.size();
  if (rows < 2) return out;
  // Parallel transport of a side vector along the line keeps the rings from
  // twisting as the line bends.
  Vec3 tangent = Normalize(frame.centre[1] - frame.centre[0]);
  // The helper axis must not be parallel to the line, or the cross product vanishes; a steep start
  // therefore uses x instead of y.
  Vec3 side = std::fabs(tangent.y) < 0.9 ? Normalize(Cross(tangent, {0, 1, 0})) : Normalize(Cross(tangent, {1, 0, 0}));
  for (std::size_t r = 0; r < rows; ++r) {
    const Vec3 next = r + 1 < rows ? frame.centre[r + 1] : frame.centre[r];
    const Vec3 prev = r > 0 ? frame.centre[r - 1] : frame.centre[r];
    // Inner rings face along the line between their two neighbours, which splits the bend evenly;
    // the end rings use their one neighbour.
    const Vec3 t = Normalize(next - prev);
    // Removes the part of the previous ring's side vector that lies along the new tangent.
    // Something must remain, so sharp bends need several points rather than one right-angled step.
    side = Normalize(side - t * Dot(side, t));
    tangent = t;
    const Vec3 up = Cross(t, side);
    for (int i = 0; i < sides; ++i) {
      const double a = 2.0 * kPi * i / sides;
      out.push_back(frame.centre[r] + (side * std::cos(a) + up * std::sin(a)) * frame.radius[r]);
    }
  }
  if (capped) {
    // These points lie in the planes of the end rings, so the caps come out as flat discs.
    out.push_back(frame.centre.front());
    out.push_back(frame.centre.back());
  }
  return out;
}

Mesh Tube(const TubeFrame& frame, int sides, bool capped) {
  Mesh mesh;
  mesh.vertices = TubePositions(frame, sides, capped);
  const int rows = static_cast<int>(frame.centre.size());
  if (rows < 2) return mesh;
  const auto at = [&](int i, int r) { return static_cast<std::int32_t>(r * sides + (i % sides)); };
  for (int r = 0; r + 1 < rows; ++r) {
    // v follows the row number, not the distance, so unevenly spaced centre points stretch the
    // texture.
    const double v0 = static_cast<double>(r) / (rows - 1), v1 = static_cast<double>(r + 1) / (rows - 1);
    for (int i = 0; i < sides; ++i) {
      const double u0 = static_cast<double>(i) / sides, u1 = static_cast<double>(i + 1) / sides;
      const std::int32_t a = at(i, r), b = at(i + 1, r), c = at(i + 1, r + 1), d = at(i, r + 1);
      const Vec3 mid = (mesh.vertices[static_cast<std::size_t>(a)] + mesh.vertices[static_cast<std::size_t>(c)]) * 0.5;
      const Vec3 axis = (frame.centre[static_cast<std::size_t>(r)] + frame.centre[static_cast<std::size_t>(r + 1)]) * 0.5;
      mesh.AddQuad(a, b, c, d, {u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}, mid - axis);
    }
  }
  if (capped) {
    // The cap centres follow the last ring: with 2 rows of 12 sides they are vertices 24 and 25.
    const auto first = static_cast<std::int32_t>(rows * sides), last = first + 1;
    // Both vectors point away from the tube's body, so each cap faces outwards.
    const Vec3 t0 = frame.centre[0] - frame.centre[1];
    const Vec3 t1 = frame.centre[static_cast<std::size_t>(rows - 1)] - frame.centre[static_cast<std::size_t>(rows - 2)];
    for (int i = 0; i < sides; ++i) {
      const double u0 = static_cast<double>(i) / sides, u1 = static_cast<double>(i + 1) / sides;
      mesh.AddTriangle(first, at(i, 0), at(i + 1, 0), {0.5 * (u0 + u1), 0.0}, {u0, 0.0}, {u1, 0.0}, t0);
      mesh.AddTriangle(last, at(i, rows - 1), at(i + 1, rows - 1), {0.5 * (u0 + u1), 1.0}, {u0, 1.0}, {u1, 1.0}, t1);
    }
  }
  return mesh;
}

Mesh Cylinder(Vec3 from, Vec3 to, double radius, int sides, bool capped) {
  TubeFrame frame;
  const int rows = 1;
  for (int r = 0; r <= rows; ++r) {
    frame.centre.push_back(from + (to - from) * (static_cast<double>(r) / rows));
    frame.radius.push_back(radius);
  }
  Mesh mesh = Tube(frame, sides, capped);
  // Texture along the length in proportion to the circumference.
  const double along = Length(to - from) / (2.0 * kPi * radius);
  for (auto& uv : mesh.faceUvs)
    for (double& v : uv.v) v *= along;
  return mesh;
}

Mesh Annulus(double r0, double r1, int segments, double vRepeats) {
  Mesh mesh;
  // Each side gets its own vertices, because shared ones would average two opposite normals when
  // smoothed.
  for (int side = 0; side < 2; ++side) {
    const Vec3 normal{0.0, side == 0 ? 1.0 : -1.0, 0.0};
    const auto base = static_cast<std::int32_t>(mesh.vertices.size());
    for (int i = 0; i < segments; ++i) {
      const double a = 2.0 * kPi * i / segments;
      mesh.AddVertex({r0 * std::cos(a), 0.0, r0 * std::sin(a)});
      mesh.AddVertex({r1 * std::cos(a), 0.0, r1 * std::sin(a)});
    }
    for (int i = 0; i < segments; ++i) {
      // The last segment returns to the first vertices while v runs on to `vRepeats`. A whole
      // number of repeats makes the picture meet itself there.
      const int j = (i + 1) % segments;
      const double v0 = vRepeats * i / segments, v1 = vRepeats * (i + 1) / segments;
      mesh.AddQuad(base + 2 * i, base + 2 * i + 1, base + 2 * j + 1, base + 2 * j, {0.0, v0}, {1.0, v0}, {1.0, v1},
                   {0.0, v1}, normal);
    }
  }
  return mesh;
}

}  // namespace assetgen::scenes
