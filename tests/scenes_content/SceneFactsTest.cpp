// What the sections need of each generated scene, checked on the scene as the
// show loads it: cameras, lights and their targets, the loop length against
// the section's shots, the triangle budget, and the renderer's features used.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "tests/scenes_content/SceneLoadFixture.h"

namespace {

enum Feature {
  kParents,
  kObjectTracks,
  kCameraTracks,
  kLightTracks,
  kCameraRoll,
  kVertexAnimation,
  kSmoothNormals,
  kFlatNormals,
  kTransparency,
  kColorTexture,
  kNormalMap,
  kLuminance,
  kEnvironmentMap,
  kReflection,
  kSpecular,
  kUnnamedGeometry,
  kFeatureCount
};
const char* const kFeatureNames[kFeatureCount] = {
    "parents",         "object tracks",  "camera tracks", "light tracks", "camera roll", "vertex animation",
    "smooth normals",  "flat normals",   "transparency",  "colour texture", "normal map", "luminance",
    "environment map", "reflection map", "specular",      "unnamed geometry"};

struct SceneFacts {
  const char* file;
  int cameras;          // at least
  std::int64_t duration;  // ms, exactly
  // The section's time on screen and the scene's clock when first drawn.
  std::int64_t onScreenMs;
  std::int64_t firstSeenMs;
  bool camerasCutBySection;  // the section picks the camera by time
  std::set<Feature> features;  // used in this scene (at least)
};

const SceneFacts kScenes[] = {
    // Section 1 cuts cameras 0-6 itself; the loop must not wrap in 14170 ms.
    {"jupiter.c4e", 7, 14400, 14170, 0, true,
     {kParents, kObjectTracks, kCameraTracks, kCameraRoll, kSmoothNormals, kFlatNormals, kTransparency,
      kColorTexture, kNormalMap, kEnvironmentMap, kSpecular}},
    // Section 2: a shot per loop, four loops in 26830 ms.
    {"greeble.c4e", 4, 6880, 26830, 0, false,
     {kCameraTracks, kCameraRoll, kSmoothNormals, kFlatNormals, kColorTexture, kNormalMap, kLuminance, kReflection,
      kSpecular}},
    // Section 3: starts on camera 1; cuts every 4 s.
    {"blob.c4e", 4, 4000, 14000, 0, false,
     {kParents, kObjectTracks, kCameraTracks, kCameraRoll, kVertexAnimation, kSmoothNormals, kFlatNormals,
      kColorTexture, kNormalMap, kLuminance, kEnvironmentMap, kReflection, kSpecular, kUnnamedGeometry}},
    // Section 4: first drawn 13.5 s into its clock, on screen 13.5 s.
    {"alien.c4e", 2, 20000, 13500, 13500, false,
     {kParents, kObjectTracks, kCameraTracks, kCameraRoll, kVertexAnimation, kSmoothNormals, kTransparency,
      kColorTexture, kNormalMap, kLuminance, kReflection, kSpecular}},
    // Section 6: 8 s shots; the fourth loop is under the fade to white.
    {"balls.c4e", 3, 8000, 25200, 0, false,
     {kParents, kObjectTracks, kCameraTracks, kLightTracks, kCameraRoll, kSmoothNormals, kTransparency,
      kLuminance, kEnvironmentMap, kReflection, kSpecular}},
};

bool HasRoll(const SceneCamera& camera) {
  if (std::fabs(camera.rotation.z) > 0.01f) return true;
  if (!camera.hasTrack || !camera.track) return false;
  return std::any_of(camera.track->keys.begin(), camera.track->keys.end(),
                     [](const TransformKey& k) { return std::fabs(k.rotation.z) > 0.01f; });
}

std::set<Feature> FeaturesOf(const Scene& scene) {
  std::set<Feature> found;
  for (const auto& o : scene.polyobjects) {
    if (o->parentUid != 0) found.insert(kParents);
    if (o->hasTrack && o->track && o->track->keys.size() >= 2) found.insert(kObjectTracks);
    if (o->isNull) continue;
    if (o->IsVertexAnimated()) found.insert(kVertexAnimation);
    found.insert(o->smoothNormals ? kSmoothNormals : kFlatNormals);
    if (o->name.empty()) found.insert(kUnnamedGeometry);
    const Material* m = o->material;
    if (m == nullptr) continue;
    if (m->isTransparent) found.insert(kTransparency);
    if (m->hasTexture) found.insert(kColorTexture);
    if (m->hasNormalMap) found.insert(kNormalMap);
    if (m->hasLuminance) found.insert(kLuminance);
    if (m->hasEnvironmentMap) found.insert(kEnvironmentMap);
    if (m->hasReflection) found.insert(kReflection);
    if (m->hasSpecular) found.insert(kSpecular);
  }
  for (const auto& c : scene.cameras) {
    if (c->hasTrack && c->track && c->track->keys.size() >= 2) found.insert(kCameraTracks);
    if (HasRoll(*c)) found.insert(kCameraRoll);
  }
  for (const auto& l : scene.lights)
    if (l->hasTrack && l->track && l->track->keys.size() >= 2) found.insert(kLightTracks);
  return found;
}

class SceneFactsTest : public GeneratedScenes, public testing::WithParamInterface<SceneFacts> {};

TEST_P(SceneFactsTest, CamerasLightsAndTargetsAreWhatTheSectionUses) {
  const SceneFacts& facts = GetParam();
  Scene* scene = Load(facts.file);
  ASSERT_NE(scene, nullptr);
  EXPECT_GE(scene->cameras.size(), static_cast<std::size_t>(facts.cameras));
  EXPECT_GE(scene->lights.size(), 1u);
  EXPECT_LE(scene->lights.size(), 8u);
  for (const auto& c : scene->cameras) {
    const PolyObject* target = scene->FindPolyObject(c->targetUid);
    EXPECT_NE(target, nullptr) << "camera " << std::string(c->name.begin(), c->name.end());
  }
  for (const auto& l : scene->lights)
    EXPECT_NE(scene->FindPolyObject(l->targetUid), nullptr) << "light " << std::string(l->name.begin(), l->name.end());
  for (const auto& o : scene->polyobjects) {
    if (o->isNull) continue;
    EXPECT_NE(o->material, nullptr) << std::string(o->name.begin(), o->name.end());
  }
}

TEST_P(SceneFactsTest, TheLoopFitsTheSectionsShots) {
  const SceneFacts& facts = GetParam();
  Scene* scene = Load(facts.file);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->duration, facts.duration);
  if (facts.camerasCutBySection) {
    // No wrap while the section shows the scene, with a little slack for the
    // first frame's lateness.
    EXPECT_GT(scene->duration, facts.onScreenMs + 100);
    return;
  }
  // The first shot, from where the clock stands when the scene is first
  // drawn to the loop's end, is a real shot; so is every later one, and
  // each loop is a new camera (a camera seen again only after all others).
  const std::int64_t firstShot = scene->duration - facts.firstSeenMs;
  EXPECT_GE(firstShot, 3000);
  const std::int64_t shots = 1 + (facts.onScreenMs - firstShot + scene->duration - 1) / scene->duration;
  EXPECT_GE(static_cast<std::int64_t>(scene->cameras.size()) + 1, shots);
}

TEST_P(SceneFactsTest, StaysWithinTheTriangleBudget) {
  Scene* scene = Load(GetParam().file);
  ASSERT_NE(scene, nullptr);
  EXPECT_GT(scene->totalFaces, 1000);
  EXPECT_LE(scene->totalFaces, 150000);
}

TEST_P(SceneFactsTest, UsesTheRenderersFeatures) {
  Scene* scene = Load(GetParam().file);
  ASSERT_NE(scene, nullptr);
  const std::set<Feature> found = FeaturesOf(*scene);
  for (Feature f : GetParam().features) EXPECT_TRUE(found.count(f)) << kFeatureNames[f];
}

TEST_P(SceneFactsTest, ParentsComeBeforeTheirChildrenAfterTheLoadersSort) {
  // A child listed before its parent follows it a frame late, which shows as
  // a jitter on every moving parent.
  Scene* scene = Load(GetParam().file);
  ASSERT_NE(scene, nullptr);
  for (std::size_t i = 0; i < scene->polyobjects.size(); ++i) {
    const std::uint64_t parent = scene->polyobjects[i]->parentUid;
    if (parent == 0) continue;
    bool before = false;
    for (std::size_t j = 0; j < i; ++j) before = before || scene->polyobjects[j]->uid == parent;
    EXPECT_TRUE(before) << std::string(scene->polyobjects[i]->name.begin(), scene->polyobjects[i]->name.end());
  }
}

INSTANTIATE_TEST_SUITE_P(Show, SceneFactsTest, testing::ValuesIn(kScenes),
                         [](const testing::TestParamInfo<SceneFacts>& info) {
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

TEST_F(GeneratedScenes, EveryFeatureIsUsedSomewhere) {
  std::set<Feature> all;
  for (const SceneFacts& facts : kScenes) {
    Scene* scene = Load(facts.file);
    ASSERT_NE(scene, nullptr);
    const std::set<Feature> found = FeaturesOf(*scene);
    all.insert(found.begin(), found.end());
  }
  for (int f = 0; f < kFeatureCount; ++f) EXPECT_TRUE(all.count(static_cast<Feature>(f))) << kFeatureNames[f];
}

TEST_F(GeneratedScenes, TheBlobStandsWhereTheShadowCameraLooks) {
  // The first light's shadow map looks at a point within a unit of the
  // origin, from a light that is not straight above (its up is +y).
  Scene* scene = Load("blob.c4e");
  ASSERT_NE(scene, nullptr);
  const SceneLight& key = *scene->lights[0];
  const PolyObject* blob = scene->FindPolyObject(key.targetUid);
  ASSERT_NE(blob, nullptr);
  EXPECT_EQ(std::string(blob->name.begin(), blob->name.end()), "blob");
  EXPECT_LT(std::hypot(blob->position.x, blob->position.z), 0.5f);
  const float horizontal = std::hypot(key.position.x, key.position.z);
  EXPECT_GT(horizontal, 0.3f * key.position.y);
  EXPECT_LT(std::sqrt(key.position.x * key.position.x + key.position.y * key.position.y +
                      key.position.z * key.position.z),
            100.0f);
}

}  // namespace
