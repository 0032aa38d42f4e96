// The swarm as drawn (indexed over shared vertices, only the instances in
// view) against the plain way: every instance, the unindexed triangle list.
// The pictures must be the same, bit for bit, also where instances are cut by
// the edges of the view.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "fx/InstanceField.h"
#include "fx/MengerLayout.h"
#include "fx/MeshNormals.h"
#include "gfx/BufferCreation.h"
#include "gfx/BufferUpload.h"
#include "gfx/ReleaseAndClear.h"
#include "tests/fx/EffectDrawFixture.h"

namespace fxtest {
namespace {

class SwarmPictures : public EffectDrawTest {
 protected:
  void SetUp() override {
    EffectDrawTest::SetUp();
    mesh = SpongeMesh();
    swarm.device = device;
    swarm.context = context;
    swarm.timer = &timer;
    swarm.shader = &instanceShader;
    ASSERT_TRUE(swarm.Build(mesh));
    // The plain mesh: three vertices per face.
    PolyMesh copy = SpongeMesh();
    std::vector<InstanceMeshVertex> corners(3 * copy.faces.size());
    ASSERT_TRUE(BuildSmoothMeshVertices(copy, corners.data()));
    ASSERT_TRUE(CreateVertexBuffer(device, corners.data(), corners.size() * sizeof(InstanceMeshVertex), false,
                                   &plainMesh));
    std::vector<InstanceRecord> none(kSwarmInstanceCount);
    ASSERT_TRUE(CreateVertexBuffer(device, none.data(), none.size() * sizeof(InstanceRecord), true, &allInstances));
  }
  void TearDown() override {
    ReleaseAndClear(allInstances);
    ReleaseAndClear(plainMesh);
    swarm.Shutdown();
    EffectDrawTest::TearDown();
  }
  void States() {
    context->RSSetState(renderStates.rasterCullBack);
    context->OMSetDepthStencilState(renderStates.depthReadWrite, 1);
    const FLOAT factor[4] = {0, 0, 0, 0};
    context->OMSetBlendState(renderStates.blendOpaque, factor, 0xffffffffu);
  }
  RgbImage Drawn(const D3DXMATRIX& world, const D3DXMATRIX& view) {
    ClearTarget();
    States();
    swarm.Render(world, view, Projection());
    return Picture();
  }
  // The first `count` instances at the positions the swarm's last Render
  // computed (all of them unless told), unindexed.
  RgbImage Plain(const D3DXMATRIX& world, const D3DXMATRIX& view, int count = kSwarmInstanceCount) {
    UploadDiscard(context, allInstances, swarm.instances.get(), static_cast<std::size_t>(count) * sizeof(InstanceRecord));
    ClearTarget();
    States();
    ID3D11Buffer* const buffers[2] = {plainMesh, allInstances};
    const UINT strides[2] = {kInstanceMeshVertexStride, kInstanceRecordStride};
    const UINT offsets[2] = {0, 0};
    context->IASetVertexBuffers(0, 2, buffers, strides, offsets);
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    EXPECT_TRUE(instanceShader.Render(3 * mesh.faceCount, count, world, view, Projection()));
    return Picture();
  }

  PolyMesh mesh;
  InstanceField swarm;
  ID3D11Buffer* plainMesh = nullptr;
  ID3D11Buffer* allInstances = nullptr;
};

TEST_F(SwarmPictures, TheIndexedCulledSwarmDrawsWhatEveryInstanceUnindexedDraws) {
  struct Case {
    D3DXVECTOR3 eye;
    int mode;
    float angle;
    std::int64_t ms;
  };
  // Far (everything in view), near (most of the swarm off the edges), and
  // the wide swing of mode 3 close up.
  const Case cases[] = {{{0, 0, -85}, 0, 0.3f, 20000}, {{0, 0, -35}, 0, 0.8f, 25000}, {{0, 0, -20}, 3, 1.7f, 38000},
                        {{6, -4, -18}, 2, 2.9f, 33000}};
  for (const Case& c : cases) {
    timer.elapsedMs = c.ms;
    swarm.mode = c.mode;
    const D3DXMATRIX world = Tumble(c.angle), view = LookFrom(c.eye);
    const RgbImage drawn = Drawn(world, view);
    const int kept = swarm.drawnCount;
    const RgbImage plain = Plain(world, view);
    EXPECT_GT(LitPixels(drawn), static_cast<int>(kWidth * kHeight / 20)) << c.eye.z;
    EXPECT_EQ(drawn.rgb, plain.rgb) << "eye z " << c.eye.z << ", " << kept << " instances kept";
    if (c.eye.z > -25) {
      EXPECT_LT(kept, kSwarmInstanceCount / 2) << "close up, most instances are off the edges";
    }
  }
}

TEST_F(SwarmPictures, AnInstanceSlidOutOverTheEdgeIsKeptWhileAnyOfItShows) {
  // One instance alone (the rest far behind the eye, where nothing of them
  // can show), slid right across the right edge of the picture in small
  // steps, from fully inside to well outside. At every step the drawn
  // picture must be the plain one: an instance dropped while a sliver of it
  // still shows would differ.
  timer.elapsedMs = 0;
  swarm.mode = 99;  // an unknown mode leaves the positions as they are
  const D3DXMATRIX world = Tumble(0.0f), view = LookFrom({0, 0, -10});
  // Half width seen at z = 0, 10 units in front of the eye.
  const float halfWidth = 10.0f * std::tan(D3DX_PI / 8.0f) * static_cast<float>(kWidth) / kHeight;
  bool keptWhileShowingOnlyAtTheEdge = false, culled = false;
  for (float x = halfWidth - 0.5f; x < halfWidth + 1.5f; x += 0.05f) {
    for (int n = 0; n < kSwarmInstanceCount; ++n) swarm.instances[n].position = D3DXVECTOR3(0, 0, -500);
    swarm.instances[0].position = D3DXVECTOR3(x, 0, 0);
    const RgbImage drawn = Drawn(world, view);
    const RgbImage plain = Plain(world, view, 1);
    ASSERT_EQ(drawn.rgb, plain.rgb) << "instance at x = " << x << ", kept: " << swarm.drawnCount;
    const int lit = LitPixels(plain, 0);
    if (swarm.drawnCount == 0) culled = true;
    if (swarm.drawnCount == 1 && lit > 0 && lit < 40) keptWhileShowingOnlyAtTheEdge = true;
  }
  EXPECT_TRUE(keptWhileShowingOnlyAtTheEdge) << "the sweep passes through a sliver at the edge";
  EXPECT_TRUE(culled) << "the sweep ends beyond the culling distance";
}

}  // namespace
}  // namespace fxtest
