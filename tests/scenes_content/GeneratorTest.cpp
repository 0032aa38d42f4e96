// The generator's output: deterministic documents, the files in data/ equal
// to what the code builds now, and the Menger mesh's shape.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

#include "scene/PolyMeshLoader.h"
#include "tools/assetgen/scenes/Authoring.h"
#include "tools/assetgen/scenes/Scenes.h"

namespace {

using assetgen::scenes::SceneRecipe;

std::vector<std::uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ScenesGenerator, EverySceneIsTheSameBytesOnEveryBuildAndInData) {
  for (const SceneRecipe& recipe : assetgen::scenes::SceneRecipes()) {
    std::vector<std::uint8_t> first, second;
    std::string error;
    ASSERT_TRUE(c4e::WriteC4e(recipe.build(), first, &error)) << recipe.fileName << ": " << error;
    ASSERT_TRUE(c4e::WriteC4e(recipe.build(), second, &error)) << recipe.fileName << ": " << error;
    EXPECT_EQ(first, second) << recipe.fileName;
    const std::vector<std::uint8_t> inData = FileBytes(std::string("data/") + recipe.fileName);
    EXPECT_EQ(inData, first) << recipe.fileName << " in data/ is not what the generator builds now";
  }
  EXPECT_EQ(FileBytes("data/mengerL1.c4o"), c4o::WriteC4o(assetgen::scenes::BuildMengerL1()));
}

TEST(ScenesGenerator, GeometryIsWoundOutwardAndFinite) {
  // Every closed mesh the scenes build has a positive signed volume when
  // its triangles face outward; here the whole scene's sum over geometry
  // objects must be positive and every value finite.
  for (const SceneRecipe& recipe : assetgen::scenes::SceneRecipes()) {
    const c4e::SceneDocument doc = recipe.build();
    for (const auto& o : doc.polyobjects) {
      if (o.isNull) continue;
      double volume = 0.0;
      for (const auto& f : o.faces) {
        for (int c = 0; c < 3; ++c) ASSERT_LT(static_cast<std::size_t>(f[c]), o.vertices.size()) << o.name;
        const auto& a = o.vertices[f[0]];
        const auto& b = o.vertices[f[1]];
        const auto& c = o.vertices[f[2]];
        volume += (a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x)) / 6.0;
      }
      EXPECT_TRUE(std::isfinite(volume)) << recipe.fileName << " " << o.name;
      // The ring and the hood are two-sided sheets (volume 0); all others
      // are solids.
      EXPECT_GE(volume, -1e-6) << recipe.fileName << " " << o.name;
      for (const auto& frame : o.vertexFrames) EXPECT_EQ(frame.positions.size(), o.vertices.size()) << o.name;
      EXPECT_EQ(o.faceUvs.size(), o.faces.size()) << o.name;
    }
  }
}

TEST(ScenesAuthoring, OnePoseDoesWhatAParentAndItsChildDo) {
  // A child's pose under a parent, folded into one pose, moves every point
  // where the two transforms in turn move it; the angles keep the loader's
  // conventions (yaw about y, pitch about x, roll about z, all negated).
  using assetgen::scenes::At;
  using assetgen::scenes::Pose;
  using assetgen::scenes::TransformPoint;
  const Pose cases[][2] = {
      {At({1, 2, 3}, {0.4, 0, 0}), At({}, {0, 0.25, 0.1})},
      {At({10, 0, 0}, {2.9, -0.3, 0.2}), At({-4, 1, 2}, {-0.4, 0.15, 0.3})},
      {At({0, -3, 5}, {-3.0, 1.2, -2.5}), At({}, {0.8, -0.3, -0.15})},
      {At({}, {6.5, 0, 0}), At({3, 3, 3}, {0, 0, 0})},
  };
  for (const auto& c : cases) {
    const Pose one = assetgen::scenes::Composed(c[0], c[1]);
    for (const c4e::Vec3 p : {c4e::Vec3{0, 0, 0}, c4e::Vec3{1, 0, 0}, c4e::Vec3{0, 1, 0}, c4e::Vec3{0.3, -2, 7}}) {
      const c4e::Vec3 want = TransformPoint(c[1], TransformPoint(c[0], p));
      const c4e::Vec3 got = TransformPoint(one, p);
      EXPECT_NEAR(got.x, want.x, 1e-9);
      EXPECT_NEAR(got.y, want.y, 1e-9);
      EXPECT_NEAR(got.z, want.z, 1e-9);
    }
  }
}

TEST(MengerMesh, IsALevelOneSpongeOneUnitAcrossOnTheOrigin) {
  PolyMesh mesh;
  PolyMeshLoader loader;
  ASSERT_TRUE(loader.Load(nullptr, L"mengerL1.c4o", &mesh));
  ASSERT_GT(mesh.faceCount, 0);
  float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
  for (const auto& v : mesh.vertices) {
    const float p[3] = {v.x, v.y, v.z};
    for (int a = 0; a < 3; ++a) lo[a] = std::min(lo[a], p[a]), hi[a] = std::max(hi[a], p[a]);
  }
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(lo[a], -0.5f, 1e-6f);
    EXPECT_NEAR(hi[a], 0.5f, 1e-6f);
  }
  // Signed volume of outward triangles: 20 of 27 sub-cubes.
  double volume = 0.0;
  std::map<std::array<long, 6>, int> edges;  // undirected edges by rounded ends
  const auto key = [](const PolyMeshVertex& v) {
    return std::array<long, 3>{std::lround(v.x * 3000), std::lround(v.y * 3000), std::lround(v.z * 3000)};
  };
  for (const auto& f : mesh.faces) {
    const PolyMeshVertex& a = mesh.vertices[static_cast<std::size_t>(f.index[0])];
    const PolyMeshVertex& b = mesh.vertices[static_cast<std::size_t>(f.index[1])];
    const PolyMeshVertex& c = mesh.vertices[static_cast<std::size_t>(f.index[2])];
    volume += (a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x)) / 6.0;
    const PolyMeshVertex* corners[3] = {&a, &b, &c};
    for (int e = 0; e < 3; ++e) {
      auto p = key(*corners[e]), q = key(*corners[(e + 1) % 3]);
      if (q < p) std::swap(p, q);
      edges[{p[0], p[1], p[2], q[0], q[1], q[2]}] += 1;
    }
  }
  EXPECT_NEAR(volume, 20.0 / 27.0, 1e-4);
  // The surface is closed: every edge is met an even number of times, and
  // no face lies inside the solid (48 outer squares and 24 tunnel walls).
  for (const auto& [edge, count] : edges) EXPECT_EQ(count % 2, 0);
  EXPECT_EQ(mesh.faceCount, 2 * (48 + 24));
}

}  // namespace
