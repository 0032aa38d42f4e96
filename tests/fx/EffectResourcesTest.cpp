// The effects' set-up and teardown: every object in its order, the random
// sequence the set-up leaves behind, a missing mesh, and a teardown that
// clears whatever exists.
#include <gtest/gtest.h>

#include <filesystem>

#include "fx/CurveTracer.h"
#include "fx/EffectResources.h"
#include "fx/InstanceField.h"
#include "fx/LineObject.h"
#include "fx/ParticleSystem.h"
#include "platform/crt/Rand.h"
#include "platform/win32/MessageBox.h"
#include "scene/C4eWriter.h"
#include "scene/PolyMesh.h"
#include "scene/PolyMeshLoader.h"
#include "tests/fx/EffectDrawFixture.h"

namespace fxtest {
namespace {

namespace fs = std::filesystem;

// Runs the set-up from a data folder of its own (the shaders are already
// built), holding only the mesh when `withMesh`.
class EffectResourcesTest : public EffectDrawTest {
 protected:
  void SetUp() override {
    EffectDrawTest::SetUp();
    platform::SetMessageBoxesQuiet(true);
    home = fs::current_path();
    folder = fs::temp_directory_path() / ("fx-effects-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder / "data");
    fs::current_path(folder);
  }
  void TearDown() override {
    effects.Shutdown();
    fs::current_path(home);
    fs::remove_all(folder);
    EffectDrawTest::TearDown();
  }
  void WriteMesh() {
    const PolyMesh sponge = SpongeMesh();
    c4o::MeshDocument document;
    for (const PolyMeshVertex& v : sponge.vertices) document.vertices.push_back({v.x, v.y, v.z});
    for (const PolyMeshFace& f : sponge.faces) document.faces.push_back({f.index[0], f.index[1], f.index[2]});
    ASSERT_TRUE(c4o::WriteC4oFile("data/mengerL1.c4o", document));
  }
  EffectWiring Wiring() {
    EffectWiring w;
    w.timer = &timer;
    w.device = device;
    w.context = context;
    w.renderStates = &renderStates;
    w.textureCache = &textureCache;
    w.billboardShader = &billboardShader;
    w.instanceShader = &instanceShader;
    w.lineShader = &lineShader;
    return w;
  }

  fs::path home, folder;
  EffectResources effects;
};

TEST_F(EffectResourcesTest, CreatesEveryEffectAndLeavesTheSequenceAtSeed1337) {
  WriteMesh();
  crt::srand(2026);  // the set-up's time seed
  ASSERT_TRUE(effects.Initialize(Wiring()));

  ASSERT_NE(effects.mengerMesh, nullptr);
  ASSERT_NE(effects.meshLoader, nullptr);
  ASSERT_NE(effects.mengerSwarm, nullptr);
  EXPECT_EQ(effects.mengerSwarm->vertexCount, 3 * effects.mengerMesh->faceCount);
  EXPECT_EQ(effects.mengerSwarm->instanceCount, 8000);
  ASSERT_NE(effects.boxParticles, nullptr);
  EXPECT_EQ(effects.boxParticles->pointCount, 100000);
  ASSERT_NE(effects.beeParticles, nullptr);
  EXPECT_EQ(effects.beeParticles->pointCount, 500);
  ASSERT_NE(effects.tracer9, nullptr);
  ASSERT_NE(effects.tracer10, nullptr);
  ASSERT_NE(effects.tracer11, nullptr);
  EXPECT_EQ(effects.tracer9->settings.curveType, 9);
  EXPECT_EQ(effects.tracer10->pointCount, 3000);
  EXPECT_EQ(effects.tracer11->settings.curveType, 11);
  ASSERT_NE(effects.boxLines, nullptr);
  EXPECT_EQ(effects.boxLines->indexCount, 24);
  // No pictures in this data folder: the effects draw untextured.
  EXPECT_EQ(effects.boxParticles->texture, nullptr);

  // The last tracer restarted the sequence: the show's next draw is the
  // first of seed 1337.
  const int next = crt::rand();
  crt::srand(1337);
  EXPECT_EQ(next, crt::rand());

  effects.Shutdown();
  EXPECT_EQ(effects.mengerMesh, nullptr);
  EXPECT_EQ(effects.meshLoader, nullptr);
  EXPECT_EQ(effects.mengerSwarm, nullptr);
  EXPECT_EQ(effects.boxParticles, nullptr);
  EXPECT_EQ(effects.beeParticles, nullptr);
  EXPECT_EQ(effects.tracer9, nullptr);
  EXPECT_EQ(effects.tracer10, nullptr);
  EXPECT_EQ(effects.tracer11, nullptr);
  EXPECT_EQ(effects.boxLines, nullptr);
}

TEST_F(EffectResourcesTest, AMissingMeshStopsAtTheFirstStepWithTheLoadersMessage) {
  const int before = platform::LastMessage().count;
  EXPECT_FALSE(effects.Initialize(Wiring()));
  EXPECT_EQ(platform::LastMessage().count, before + 1);
  EXPECT_EQ(platform::LastMessage().caption, L"mengerL1.c4o");
  EXPECT_NE(effects.mengerMesh, nullptr) << "left in place for the teardown";
  EXPECT_NE(effects.meshLoader, nullptr);
  EXPECT_EQ(effects.mengerSwarm, nullptr) << "nothing after the failing step";
  EXPECT_EQ(effects.boxParticles, nullptr);
  EXPECT_EQ(effects.boxLines, nullptr);
  effects.Shutdown();
  EXPECT_EQ(effects.mengerMesh, nullptr);
  EXPECT_EQ(effects.meshLoader, nullptr);
}

TEST_F(EffectResourcesTest, ABrokenMeshFailsTheSwarmAndTeardownReleasesWhatExists) {
  // A face naming a vertex that does not exist loads (the format allows it)
  // or is refused by the loader; either way the set-up stops before the
  // particle systems.
  c4o::MeshDocument document;
  document.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  document.faces = {{0, 1, 7}};
  ASSERT_TRUE(c4o::WriteC4oFile("data/mengerL1.c4o", document));
  EXPECT_FALSE(effects.Initialize(Wiring()));
  EXPECT_EQ(effects.boxParticles, nullptr);
  effects.Shutdown();
  EXPECT_EQ(effects.mengerSwarm, nullptr);
  EXPECT_EQ(effects.mengerMesh, nullptr);
}

}  // namespace
}  // namespace fxtest
