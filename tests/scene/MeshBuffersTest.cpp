// The GPU buffers BuildMesh makes and the per-frame upload of a vertex
// animation, read back from the headless device.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/win32/Clock.h"
#include "tests/scene/RenderFixture.h"
#include "tests/scene/SceneFixtures.h"

namespace {

// Checks the vertex and index buffers of loaded objects by copying them back to the CPU and
// comparing them with the geometry they came from. A static cube is held against a mesh prepared
// without a device, an animated one against the vertices kept for its upload and, in the last
// test, against the picture it gives. The animation tests drive the virtual clock: they set it
// before loading, because loading restarts the scene's clock, and again before they update the
// scene.
class MeshBuffers : public SceneRenderFixture {
 protected:
  template <typename T>
  std::vector<T> ReadBuffer(ID3D11Buffer* buffer) {
    D3D11_BUFFER_DESC desc = {};
    buffer->GetDesc(&desc);
    // Default and dynamic buffers cannot be mapped for reading, so the contents go through a
    // staging buffer of the same size, which may carry no bind flags.
    D3D11_BUFFER_DESC stagingDesc = {desc.ByteWidth, D3D11_USAGE_STAGING, 0, D3D11_CPU_ACCESS_READ, 0, 0};
    ID3D11Buffer* copy = nullptr;
    // Sized before anything can fail, so a failed read still returns a vector of full length, with
    // zeroed elements, next to the recorded failure. ByteWidth has to be a multiple of sizeof(T),
    // because the memcpy below writes ByteWidth bytes.
    std::vector<T> out(desc.ByteWidth / sizeof(T));
    if (FAILED(device->CreateBuffer(&stagingDesc, nullptr, &copy))) {
      ADD_FAILURE() << "no staging buffer";
      return out;
    }
    context->CopyResource(copy, buffer);
    D3D11_MAPPED_SUBRESOURCE mapped = {};
    if (SUCCEEDED(context->Map(copy, 0, D3D11_MAP_READ, 0, &mapped))) {
      std::memcpy(out.data(), mapped.pData, desc.ByteWidth);
      context->Unmap(copy, 0);
    } else {
      ADD_FAILURE() << "staging map failed";
    }
    copy->Release();
    return out;
  }
};

TEST_F(MeshBuffers, ACubeGets36VerticesAndTheIndices0To35) {
  Scene* scene = Load(fixtures::MinimalScene());
  ASSERT_NE(scene, nullptr);
  PolyObject& cube = *scene->FindPolyObject(fixtures::kCubeUid);
  ASSERT_NE(cube.vertexBuffer, nullptr);
  ASSERT_NE(cube.indexBuffer, nullptr);
  D3D11_BUFFER_DESC desc = {};
  cube.vertexBuffer->GetDesc(&desc);
  // 72 bytes a vertex and 3 vertices a face give 216 bytes a face, 2592 for the 12 faces.
  EXPECT_EQ(desc.ByteWidth, 216u * 12);
  EXPECT_EQ(desc.Usage, D3D11_USAGE_DEFAULT);  // static geometry
  EXPECT_EQ(desc.CPUAccessFlags, 0u);
  EXPECT_EQ(desc.BindFlags, static_cast<UINT>(D3D11_BIND_VERTEX_BUFFER));
  cube.indexBuffer->GetDesc(&desc);
  // Three 32-bit indices take 12 bytes a face, 144 in all.
  EXPECT_EQ(desc.ByteWidth, 12u * 12);
  EXPECT_EQ(desc.BindFlags, static_cast<UINT>(D3D11_BIND_INDEX_BUFFER));

  const auto indices = ReadBuffer<std::uint32_t>(cube.indexBuffer);
  ASSERT_EQ(indices.size(), 36u);
  // Faces share no vertices after the expansion, so the indices simply count up.
  for (std::uint32_t i = 0; i < 36; ++i) EXPECT_EQ(indices[i], i);
  const auto vertices = ReadBuffer<MeshGpuVertex>(cube.vertexBuffer);
  // The buffers are the geometry now: the CPU copy is gone. What it gave is
  // prepared again from the same file without a device.
  EXPECT_TRUE(cube.vertices.empty());
  EXPECT_TRUE(cube.faces.empty());
  EXPECT_TRUE(cube.faceUVs.empty());
  EXPECT_EQ(cube.faceCount, 12);
  Scene cpuOnly;
  std::vector<std::wstring> messages;
  ASSERT_TRUE(fixtures::Read(fixtures::Bytes(fixtures::MinimalScene()), cpuOnly, messages));
  cpuOnly.LinkMaterials();
  const auto expected = cpuOnly.FindPolyObject(fixtures::kCubeUid)->PrepareMesh();
  ASSERT_EQ(vertices.size(), expected.size());
  EXPECT_EQ(std::memcmp(vertices.data(), expected.data(), sizeof(MeshGpuVertex) * 36), 0);
}

TEST_F(MeshBuffers, AVertexAnimatedObjectUploadsEveryFrame) {
  c4e::SceneDocument doc = fixtures::MinimalScene();
  c4e::PolyObject& cube = doc.polyobjects[1];
  cube.hasVertexAnimation = true;
  // At 40 ms a frame, frame 25 lies 1000 ms into the scene; its cube is three times the size of
  // the one at frame 0.
  c4e::VertexFrame large{25, c4e::kLinear, cube.vertices};
  for (auto& v : large.positions) v = {v.x * 3, v.y * 3, v.z * 3};
  cube.vertexFrames = {{0, c4e::kLinear, cube.vertices}, large};
  platform::SetVirtualClockMilliseconds(1000);
  Scene* scene = Load(doc);
  ASSERT_NE(scene, nullptr);
  PolyObject& object = *scene->FindPolyObject(fixtures::kCubeUid);
  D3D11_BUFFER_DESC desc = {};
  object.vertexBuffer->GetDesc(&desc);
  EXPECT_EQ(desc.Usage, D3D11_USAGE_DYNAMIC);
  EXPECT_EQ(desc.CPUAccessFlags, static_cast<UINT>(D3D11_CPU_ACCESS_WRITE));

  // 500 ms after the load is frame 12.5, halfway between the keys, so the linear scale is 1 + 2 *
  // 0.5 = 2. That is the factor expected of the first vertex below.
  platform::SetVirtualClockMilliseconds(1500);
  scene->Update();
  const auto uploaded = ReadBuffer<MeshGpuVertex>(object.vertexBuffer);
  ASSERT_EQ(uploaded.size(), 36u);
  EXPECT_EQ(std::memcmp(uploaded.data(), object.stagingVertices.data(), sizeof(MeshGpuVertex) * 36), 0);
  EXPECT_NEAR(uploaded[0].position.x, 2.0f * object.vertices[0].position.x, 1e-5f);
  platform::DisableVirtualClock();
}

}  // namespace

namespace {

TEST_F(MeshBuffers, TheDrawnPictureFollowsTheVertexAnimation) {
  // A cube that grows from half size 0.5 to 1.5 over one second, seen
  // from (0, 0, -5): a pixel 1.2 units off-centre on the front face is
  // background at first and covered once the cube has grown.
  c4e::SceneDocument doc = fixtures::MinimalScene();
  doc.environment.color = {1, 1, 1};
  doc.environment.strength = 1.0;
  doc.materials[0].color = {1, 0.5, 0.25};
  c4e::PolyObject& cube = doc.polyobjects[1];
  cube.hasVertexAnimation = true;
  c4e::VertexFrame large{25, c4e::kLinear, cube.vertices};
  for (auto& v : large.positions) v = {v.x * 3, v.y * 3, v.z * 3};
  cube.vertexFrames = {{0, c4e::kLinear, cube.vertices}, large};
  platform::SetVirtualClockMilliseconds(1000);
  Scene* scene = Load(doc);
  ASSERT_NE(scene, nullptr);

  // 1.2 units right of the centre at the front face's depth.
  const auto probe = [&](std::int64_t t) {
    platform::SetVirtualClockMilliseconds(1000 + t);
    scene->Update();
    const FLOAT black[4] = {0, 0, 0, 1};
    Begin(sceneTarget, black);
    Draw(*scene, false, false);
    // The front face comes nearer as the cube grows, so the half width of the view is taken at its
    // current depth, with half of the 45 degree field of view. At t = 0 the depth is 4.5 and x is
    // 105, while the cube ends near 81; at t = 900 the depth is 3.6 and x is 115, inside the
    // cube's edge near 124.
    const float halfWidth = (5.0f - 0.5f * (1.0f + 2.0f * static_cast<float>(t) / 1000.0f)) * std::tan(D3DX_PI / 8);
    const int x = static_cast<int>(64.0f + 64.0f * 1.2f / halfWidth);
    return At(Read(sceneTarget), x, 64);
  };
  EXPECT_EQ(probe(0)[0], 0.0f);
  const Pixel grown = probe(900);
  EXPECT_GE(grown[0], 1.0f);  // the environment's full colour, plus the sun
  // The environment and the sun are both white, so they scale red and green alike and the ratio
  // stays that of the material, 0.5 to 1.
  EXPECT_NEAR(grown[1] / grown[0], 0.5f, 1e-3f);
  platform::DisableVirtualClock();
}

}  // namespace
