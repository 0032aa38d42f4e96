// Playback on the virtual clock: cameras in turn, parents, camera roll, light
// directions and vertex animation.
#include <gtest/gtest.h>

#include "platform/win32/Clock.h"
#include "scene/C4eReader.h"
#include "tests/scene/SceneFixtures.h"

namespace {

// The virtual clock is shared state outside the fixture, so it is set before each test and
// switched off after it; otherwise the frozen time would carry over into other tests.
class SceneUpdate : public testing::Test {
 protected:
  // The clock has to stand at 0 before Load, which restarts the scene's clock at the current time.
  // Times given to At in a test then count from the start of playback.
  void SetUp() override { At(0); }
  void TearDown() override { platform::DisableVirtualClock(); }
  // The large base keeps the clock's reading apart from the scene's time: At(100) sets 5000100,
  // yet the scene must play its 100th millisecond.
  static void At(std::int64_t ms) { platform::SetVirtualClockMilliseconds(5000000 + ms); }

  // Sends the document through its file bytes and the reader, then prepares the scene for Update.
  // The duration and the clock start are set last, and the first camera is chosen, so each test
  // begins at time 0 with camera 0.
  std::unique_ptr<Scene> Load(const c4e::SceneDocument& doc) {
    auto scene = std::make_unique<Scene>();
    std::vector<std::wstring> messages;
    EXPECT_TRUE(fixtures::Read(fixtures::Bytes(doc), *scene, messages));
    scene->LinkMaterials();
    scene->SortTransparentLast();
    for (auto& object : scene->polyobjects)
      if (!object->isNull) object->BuildMesh(nullptr, nullptr);  // no device: CPU data only
    scene->ComputeDuration();
    scene->RestartClock();
    scene->cameraIndex = 0;
    return scene;
  }
};

// A straight move between two linear keys with no rotation and unit scale. Playback runs at 25
// frames per second, so `lastFrame` 25 is reached after 1000 ms.
c4e::Track Moving(c4e::Vec3 from, c4e::Vec3 to, std::int32_t lastFrame) {
  c4e::Track track;
  track.present = true;
  track.keys = {{0, c4e::kLinear, from, {}, {1, 1, 1}}, {lastFrame, c4e::kLinear, to, {}, {1, 1, 1}}};
  return track;
}

// D3DX matrices multiply row vectors, so the translation is in the fourth row.
D3DXVECTOR3 Origin(const D3DXMATRIX& m) { return D3DXVECTOR3(m._41, m._42, m._43); }

TEST_F(SceneUpdate, CamerasTakeTurnsAtEachWrapOfTheClock) {
  c4e::SceneDocument doc = fixtures::MinimalScene();
  doc.cameras.resize(3, doc.cameras[0]);
  doc.polyobjects[1].track = Moving({0, 0, 0}, {1, 0, 0}, 125);  // 5000 ms
  auto scene = Load(doc);
  EXPECT_EQ(scene->duration, 5000);
  // The times sit on both sides of each wrap: 4999 is the last millisecond of the first turn, 5000
  // the first of the second. With three cameras the wrap at 15000 returns to camera 0. The index
  // is carried from one Update to the next, so the steps must run in order.
  const std::pair<std::int64_t, std::int32_t> steps[] = {{100, 0},  {4999, 0},  {5000, 1}, {9999, 1},
                                                         {10000, 2}, {14999, 2}, {15000, 0}};
  for (const auto& [t, camera] : steps) {
    At(t);
    scene->Update();
    EXPECT_EQ(scene->cameraIndex, camera) << t;
  }
}

// Objects are updated in list order, and a child uses its parent's world matrix as it stands at
// that moment. A parent later in the list still holds the matrix of the previous update.
TEST_F(SceneUpdate, AChildListedBeforeItsParentLagsOneFrame) {
  c4e::SceneDocument doc = fixtures::MinimalScene();
  c4e::PolyObject parent = doc.polyobjects[0];  // a null object
  parent.name = "parent";
  parent.uid = 0x77;
  parent.track = Moving({0, 0, 0}, {100, 0, 0}, 25);  // 100 units per second
  c4e::PolyObject before = doc.polyobjects[1];
  before.name = "before";
  before.uid = 0x78;
  before.parentUid = 0x77;
  c4e::PolyObject after = before;
  after.name = "after";
  after.uid = 0x79;
  // The parent stands between its two children, which differ only in name, uid and place. The test
  // relies on this order surviving the sort in Load.
  doc.polyobjects = {doc.polyobjects[0], before, parent, after};
  auto scene = Load(doc);
  const PolyObject* beforeObject = scene->FindPolyObject(0x78);
  const PolyObject* afterObject = scene->FindPolyObject(0x79);

  // 100 ms is frame 2.5 of 25, so the parent is at 100 * 0.1 = 10. The child after it sees this;
  // the one before it sees the matrix from before any update.
  At(100);
  scene->Update();
  EXPECT_NEAR(Origin(afterObject->worldMatrix).x, 10.0f, 1e-4f);
  EXPECT_NEAR(Origin(beforeObject->worldMatrix).x, 0.0f, 1e-4f);  // identity on the first update
  At(200);
  scene->Update();
  EXPECT_NEAR(Origin(afterObject->worldMatrix).x, 20.0f, 1e-4f);
  EXPECT_NEAR(Origin(beforeObject->worldMatrix).x, 10.0f, 1e-4f);  // the parent of the previous frame
}

// The camera keeps looking at its target whatever its keyed rotation: the target must stay on the
// view axis, with x and y of 0, even while all three angles change.
TEST_F(SceneUpdate, CameraRotationOnlyRollsThePicture) {
  c4e::SceneDocument doc = fixtures::MinimalScene();
  doc.polyobjects[0].position = {2, 1, 3};
  doc.cameras[0].track.present = true;
  doc.cameras[0].track.keys = {{0, c4e::kLinear, {0, 0, -10}, {0, 0, 0}, {1, 1, 1}},
                               {25, c4e::kLinear, {0, 0, -10}, {0.5, 0.3, 1.5}, {1, 1, 1}}};
  auto scene = Load(doc);
  // The second key is reached at 1000 ms, so these times stay within one pass. At 700 ms the
  // interpolated angles are 0.35, 0.21 and 1.05.
  for (std::int64_t t : {0, 300, 700, 999}) {
    At(t);
    scene->Update();
    const SceneCamera& camera = *scene->cameras[0];
    D3DXVECTOR3 target(2, 1, 3), inView;
    D3DXVec3TransformCoord(&inView, &target, &camera.view);
    EXPECT_NEAR(inView.x, 0.0f, 1e-4f) << t;
    EXPECT_NEAR(inView.y, 0.0f, 1e-4f) << t;
    EXPECT_GT(inView.z, 0.0f);
  }
  // At t = 0 the camera is unrolled: world up stays up in the picture.
  At(1);
  // The virtual clock has just gone back from 999 to 1. Restarting makes this moment time 0, where
  // the first key's zero rotation applies exactly.
  scene->RestartClock();
  scene->cameraIndex = 0;
  scene->Update();
  // A point one unit above the target must appear straight above the centre; a roll would move it
  // sideways.
  D3DXVECTOR3 above(2, 2, 3), inView;
  D3DXVec3TransformCoord(&inView, &above, &scene->cameras[0]->view);
  EXPECT_GT(inView.y, 0.0f);
  EXPECT_NEAR(inView.x, 0.0f, 1e-4f);
}

// The direction is taken from the target's own position, not from its world matrix. The cube is at
// (50, 0, 10) in the world, which would give a direction with x near 0.98 instead of 0.
TEST_F(SceneUpdate, ALightsDirectionIgnoresParents) {
  c4e::SceneDocument doc = fixtures::MinimalScene();
  doc.polyobjects[0].track = Moving({50, 0, 0}, {50, 0, 0}, 25);  // the parent stands far away
  doc.polyobjects[1].parentUid = fixtures::kTargetUid;
  doc.polyobjects[1].position = {0, 0, 10};
  doc.lights[0].targetUid = fixtures::kCubeUid;
  doc.lights[0].position = {0, 0, 0};
  auto scene = Load(doc);
  At(10);
  scene->Update();
  const SceneLight& light = *scene->lights[0];
  EXPECT_NEAR(light.direction.x, 0.0f, 1e-6f);
  EXPECT_NEAR(light.direction.z, 1.0f, 1e-6f);  // towards (0, 0, 10), not (50, 0, 10)
  // The parent does move the cube itself, so the zero x above is not due to a missing link.
  EXPECT_NEAR(Origin(scene->FindPolyObject(fixtures::kCubeUid)->worldMatrix).x, 50.0f, 1e-4f);
}

// With no keys to interpolate, Update must leave position and scale as read; a scale of zero would
// collapse the cube. The track flag stays set, so it alone does not mean that there are keys.
TEST_F(SceneUpdate, ATrackWithoutKeysKeepsTheRecordsTransform) {
  c4e::SceneDocument doc = fixtures::MinimalScene();
  doc.polyobjects[1].track.present = true;  // no keys
  doc.polyobjects[1].position = {1, 2, 3};
  auto scene = Load(doc);
  At(100);
  scene->Update();
  const PolyObject& cube = *scene->FindPolyObject(fixtures::kCubeUid);
  EXPECT_TRUE(cube.hasTrack);
  EXPECT_EQ(cube.scale, D3DXVECTOR3(1, 1, 1));
  EXPECT_EQ(Origin(cube.worldMatrix), D3DXVECTOR3(1, 2, 3));
}

TEST_F(SceneUpdate, OnlyTheActiveCameraMoves) {
  c4e::SceneDocument doc = fixtures::MinimalScene();
  doc.cameras.resize(2, doc.cameras[0]);
  doc.cameras[1].track = Moving({0, 0, -20}, {0, 0, -30}, 25);
  // The cube stands still. Its track of 250 frames stretches playback to 10 seconds, so 500 ms is
  // far from a wrap that would change the active camera.
  doc.polyobjects[1].track = Moving({0, 0, 0}, {0, 0, 0}, 250);
  auto scene = Load(doc);
  At(500);
  scene->Update();
  EXPECT_EQ(scene->cameras[1]->position, D3DXVECTOR3(0, 0, -5));  // untouched while inactive
  EXPECT_TRUE(D3DXMatrixIsIdentity(&scene->cameras[1]->view));
  // The clock is not moved. Making the camera active is enough for the next Update to place it
  // from its track, halfway from -20 to -30.
  scene->cameraIndex = 1;
  scene->Update();
  EXPECT_NEAR(scene->cameras[1]->position.z, -25.0f, 1e-4f);
}

// The positions are interpolated between two keys, the cube at its own size and at three times
// that size, and written out again as separate triangle corners.
TEST_F(SceneUpdate, VertexAnimationRebuildsTheStagingVertices) {
  c4e::SceneDocument doc = fixtures::MinimalScene();
  c4e::PolyObject& cube = doc.polyobjects[1];
  cube.hasVertexAnimation = true;
  c4e::VertexFrame small{0, c4e::kLinear, cube.vertices};
  c4e::VertexFrame large{25, c4e::kLinear, cube.vertices};
  for (auto& v : large.positions) v = {v.x * 3, v.y * 3, v.z * 3};
  cube.vertexFrames = {small, large};
  auto scene = Load(doc);
  PolyObject& object = *scene->polyobjects[1];
  ASSERT_TRUE(object.IsVertexAnimated());
  // 12 triangles with 3 corners each; corners are not shared between faces.
  ASSERT_EQ(object.stagingVertices.size(), 36u);
  // 500 ms is frame 12.5, halfway between the keys, so the scale is (1 + 3) / 2 = 2.
  At(500);
  scene->Update();
  for (std::size_t i = 0; i < 36; ++i) {
    const MeshGpuVertex& v = object.stagingVertices[i];
    // Corner i belongs to face i / 3 at place i % 3, so 7 is the second corner of the third face.
    // The object's own vertices keep the rest pose, which makes them usable as the measure.
    const D3DXVECTOR3 rest = object.vertices[static_cast<std::size_t>(object.faces[i / 3].index[i % 3])].position;
    EXPECT_NEAR(v.position.x, rest.x * 2.0f, 1e-5f);
    EXPECT_NEAR(v.position.z, rest.z * 2.0f, 1e-5f);
    // Not smoothed: one normal per face, the corners' key normals summed.
    EXPECT_EQ(v.normal, object.stagingVertices[i - i % 3].normal);
    // Two unit normals pointing the same way sum to length 2, so the sum has to be normalized
    // before it is stored.
    EXPECT_NEAR(D3DXVec3Length(&v.normal), 1.0f, 1e-5f);
    EXPECT_EQ(v.tangent, object.faces[i / 3].tangent);
    EXPECT_EQ(v.color.w, 0.0f);
  }
}

}  // namespace
