// What the loader derives after reading: the expanded mesh with its normals
// and tangent frames, material links, the transparent-last order, the duration.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "scene/C4eReader.h"
#include "tests/scene/SceneFixtures.h"

namespace {

std::unique_ptr<Scene> Load(const c4e::SceneDocument& doc) {
  auto scene = std::make_unique<Scene>();
  std::vector<std::wstring> messages;
  EXPECT_TRUE(fixtures::Read(fixtures::Bytes(doc), *scene, messages));
  scene->LinkMaterials();
  return scene;
}

bool Finite(const D3DXVECTOR3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST(BuildMesh, ACubeOf12FacesGives36VerticesWithFlatNormals) {
  auto scene = Load(fixtures::MinimalScene());
  PolyObject& cube = *scene->polyobjects[1];
  const std::vector<MeshGpuVertex> vertices = cube.PrepareMesh();
  ASSERT_EQ(vertices.size(), 36u);
  for (std::size_t i = 0; i < 12; ++i) {
    const MeshFace& face = cube.faces[i];
    for (int c = 0; c < 3; ++c) {
      const MeshGpuVertex& v = vertices[3 * i + static_cast<std::size_t>(c)];
      EXPECT_EQ(v.position, cube.vertices[static_cast<std::size_t>(face.index[c])].position);
      EXPECT_EQ(v.normal, face.normal);  // all three corners carry the face normal
      EXPECT_EQ(v.color, D3DXVECTOR4(0.6f, 0.6f, 0.7f, 0.0f));  // alpha 0 whatever the material
      EXPECT_EQ(v.tangent, face.tangent);
    }
    // Unit normal pointing out of the cube (its centre is the origin).
    EXPECT_NEAR(D3DXVec3Length(&face.normal), 1.0f, 1e-6f);
    const D3DXVECTOR3 centre = (vertices[3 * i].position + vertices[3 * i + 1].position + vertices[3 * i + 2].position) / 3.0f;
    EXPECT_GT(D3DXVec3Dot(&face.normal, &centre), 0.0f) << i;
    // Tangent and binormal are unit, perpendicular to the normal.
    EXPECT_NEAR(D3DXVec3Length(&face.tangent), 1.0f, 1e-5f);
    EXPECT_NEAR(D3DXVec3Length(&face.binormal), 1.0f, 1e-5f);
    EXPECT_NEAR(D3DXVec3Dot(&face.tangent, &face.normal), 0.0f, 1e-5f);
    EXPECT_NEAR(D3DXVec3Dot(&face.binormal, &face.normal), 0.0f, 1e-5f);
  }
}

TEST(BuildMesh, TangentFollowsUAndBinormalFollowsV) {
  // The front face (z = -0.5): u grows with x, v falls with y.
  auto scene = Load(fixtures::MinimalScene());
  PolyObject& cube = *scene->polyobjects[1];
  cube.PrepareMesh();
  EXPECT_NEAR(cube.faces[0].tangent.x, 1.0f, 1e-5f);
  EXPECT_NEAR(cube.faces[0].binormal.y, -1.0f, 1e-5f);
  EXPECT_NEAR(cube.faces[0].normal.z, -1.0f, 1e-5f);
}

TEST(BuildMesh, SmoothNormalsAreTheNormalisedSumOfTheTouchingFaces) {
  c4e::SceneDocument doc = fixtures::MinimalScene();
  doc.polyobjects[1].smoothNormals = true;
  auto smooth = Load(doc);
  auto flat = Load(fixtures::MinimalScene());
  const auto smoothVertices = smooth->polyobjects[1]->PrepareMesh();
  const auto flatVertices = flat->polyobjects[1]->PrepareMesh();
  for (std::size_t i = 0; i < smoothVertices.size(); ++i) {
    const MeshGpuVertex& s = smoothVertices[i];
    // Each cube corner touches three sides (with 4 or 5 triangles), so the
    // sums are not exactly diagonal, but they point outwards into the corner's octant.
    EXPECT_NEAR(D3DXVec3Length(&s.normal), 1.0f, 1e-5f);
    EXPECT_GT(s.normal.x * s.position.x, 0.0f);
    EXPECT_GT(s.normal.y * s.position.y, 0.0f);
    EXPECT_GT(s.normal.z * s.position.z, 0.0f);
    // Flat and smooth copies differ only in the normal.
    const MeshGpuVertex& f = flatVertices[i];
    EXPECT_EQ(s.position, f.position);
    EXPECT_EQ(s.texcoord, f.texcoord);
    EXPECT_EQ(s.tangent, f.tangent);
    EXPECT_EQ(s.binormal, f.binormal);
    EXPECT_EQ(s.color, f.color);
  }
  // Vertex 0 of the cube: the exact normalised sum of its faces' normals.
  const PolyObject& cube = *smooth->polyobjects[1];
  D3DXVECTOR3 sum;
  for (const MeshFace& face : cube.faces)
    if (face.index[0] == 0 || face.index[1] == 0 || face.index[2] == 0) sum += face.normal;
  D3DXVec3Normalize(&sum, &sum);
  EXPECT_NEAR(cube.vertices[0].normal.x, sum.x, 1e-6f);
  EXPECT_NEAR(cube.vertices[0].normal.y, sum.y, 1e-6f);
  EXPECT_NEAR(cube.vertices[0].normal.z, sum.z, 1e-6f);
}

TEST(BuildMesh, TexcoordsAreScaledAndDegenerateUvsStillGiveAFrame) {
  c4e::SceneDocument doc = fixtures::MinimalScene();
  doc.polyobjects[1].uvScaleU = 4.0;
  doc.polyobjects[1].uvScaleV = 0.5;
  for (c4e::FaceUv& uv : doc.polyobjects[1].faceUvs)
    if (&uv == &doc.polyobjects[1].faceUvs[2]) uv = c4e::FaceUv{};  // all corners at (0, 0)
  auto scene = Load(doc);
  PolyObject& cube = *scene->polyobjects[1];
  const auto vertices = cube.PrepareMesh();
  EXPECT_EQ(vertices[2].texcoord, D3DXVECTOR2(4.0f, 0.0f));  // corner 2 of face 0: (1, 0)
  EXPECT_EQ(vertices[0].texcoord, D3DXVECTOR2(0.0f, 0.5f));
  const MeshFace& degenerate = cube.faces[2];
  EXPECT_TRUE(Finite(degenerate.tangent));
  EXPECT_TRUE(Finite(degenerate.binormal));
  EXPECT_NEAR(D3DXVec3Length(&degenerate.tangent), 1.0f, 1e-5f);
  EXPECT_NEAR(D3DXVec3Dot(&degenerate.tangent, &degenerate.normal), 0.0f, 1e-5f);
  EXPECT_NEAR(D3DXVec3Dot(&degenerate.binormal, &degenerate.tangent), 0.0f, 1e-5f);
}

TEST(BuildMesh, AMaterialWithoutUvScalesGivesZeroTexcoords) {
  // "none" links nothing unless a material is literally called so.
  c4e::SceneDocument doc = fixtures::MinimalScene();
  doc.materials[0].name = "none";
  doc.polyobjects[1].materialName = "none";
  auto scene = Load(doc);
  PolyObject& cube = *scene->polyobjects[1];
  EXPECT_EQ(cube.material, scene->materials[0].get());
  for (const MeshGpuVertex& v : cube.PrepareMesh()) EXPECT_EQ(v.texcoord, D3DXVECTOR2(0.0f, 0.0f));
}

TEST(SceneLinks, ObjectsLinkToTheFirstMaterialOfTheirName) {
  c4e::SceneDocument doc = fixtures::MinimalScene();
  doc.materials.push_back(doc.materials[0]);
  doc.materials[1].color = {1, 0, 0};
  auto scene = Load(doc);
  EXPECT_EQ(scene->polyobjects[1]->material, scene->materials[0].get());
  EXPECT_EQ(scene->polyobjects[0]->material, nullptr);  // the null target names "none"
}

TEST(SceneOrder, TransparentGeometryFollowsAllOtherGeometry) {
  c4e::SceneDocument doc = fixtures::MinimalScene();
  c4e::Material glass = doc.materials[0];
  glass.name = "glass";
  glass.isTransparent = true;
  glass.transparency = 0.5;
  doc.materials.push_back(glass);
  // Alternate glass and steel, with null objects between them.
  std::vector<c4e::PolyObject> objects;
  for (int i = 0; i < 12; ++i) {
    c4e::PolyObject o = doc.polyobjects[i % 3 == 2 ? 0 : 1];
    o.uid = 100 + static_cast<std::uint64_t>(i);
    o.name = "object " + std::to_string(i);
    if (!o.isNull) o.materialName = i % 2 ? "glass" : "steel";
    objects.push_back(o);
  }
  doc.polyobjects.insert(doc.polyobjects.end(), objects.begin(), objects.end());
  auto scene = Load(doc);
  const std::size_t before = scene->polyobjects.size();
  scene->SortTransparentLast();
  ASSERT_EQ(scene->polyobjects.size(), before);
  bool seenTransparent = false;
  int transparent = 0;
  for (const auto& o : scene->polyobjects) {
    if (o->isNull) continue;
    if (o->material->isTransparent) {
      seenTransparent = true;
      ++transparent;
    } else {
      EXPECT_FALSE(seenTransparent) << "opaque geometry after transparent geometry";
    }
  }
  EXPECT_EQ(transparent, 4);
  // Nothing lost or doubled.
  std::set<std::uint64_t> uids;
  for (const auto& o : scene->polyobjects) uids.insert(o->uid);
  EXPECT_EQ(uids.size(), before);
}

TEST(SceneDuration, IsTheLatestLastKeyInListOrder) {
  c4e::SceneDocument doc = fixtures::MinimalScene();
  doc.polyobjects[1].track.present = true;
  // The last key in list order counts, not the largest.
  doc.polyobjects[1].track.keys = {{0, 1, {}, {}, {1, 1, 1}}, {200, 1, {}, {}, {1, 1, 1}}, {50, 1, {}, {}, {1, 1, 1}}};
  doc.cameras[0].track.present = true;
  doc.cameras[0].track.keys = {{0, 1, {}, {}, {1, 1, 1}}, {75, 1, {}, {}, {1, 1, 1}}};
  auto scene = Load(doc);
  scene->ComputeDuration();
  EXPECT_EQ(scene->duration, 75 * 40);

  doc.polyobjects[1].hasVertexAnimation = true;
  doc.polyobjects[1].vertexFrames = {{0, 1, {}}, {100, 1, {}}};
  for (auto& frame : doc.polyobjects[1].vertexFrames) frame.positions = doc.polyobjects[1].vertices;
  doc.lights[0].track.present = true;
  doc.lights[0].track.keys = {{90, 1, {}, {}, {1, 1, 1}}};
  scene = Load(doc);
  scene->ComputeDuration();
  EXPECT_EQ(scene->duration, 100 * 40);

  scene = Load(fixtures::MinimalScene());
  scene->ComputeDuration();
  EXPECT_EQ(scene->duration, 0);
}

}  // namespace
