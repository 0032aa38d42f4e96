// The jupiter scene and its pictures together: the cloud-tops shot shows Io
// over the planet's limb for the whole shot, and the shadows baked into the
// pictures fall where the scene's sun throws them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/win32/Clock.h"
#include "tests/scenes_content/SceneLoadFixture.h"
#include "tools/capture/PngFile.h"

// A private copy of the decoder for the JPEG picture.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace {

constexpr std::int64_t kOrigin = 7'000'000;  // any clock away from 0
constexpr int kCloudTops = 5;                  // shown from 8600 to 10315 ms
constexpr float kHalfFov = D3DX_PI / 8.0f;     // vertical

struct ClockOff {
  ~ClockOff() { platform::DisableVirtualClock(); }
};

const PolyObject* Named(const Scene& scene, const char* name) {
  for (const auto& o : scene.polyobjects)
    if (std::string(o->name.begin(), o->name.end()) == name) return o.get();
  return nullptr;
}

D3DXVECTOR3 Centre(const PolyObject& o) { return {o.worldMatrix._41, o.worldMatrix._42, o.worldMatrix._43}; }

float Angle(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  return std::acos(std::clamp(D3DXVec3Dot(&a, &b) / (D3DXVec3Length(&a) * D3DXVec3Length(&b)), -1.0f, 1.0f));
}

TEST_F(GeneratedScenes, TheCloudTopsShotShowsIoOverTheLimb) {
  ClockOff clockOff;
  Scene* scene = Load("jupiter.c4e");
  ASSERT_NE(scene, nullptr);
  ASSERT_GT(scene->cameras.size(), static_cast<std::size_t>(kCloudTops));
  const PolyObject* planet = Named(*scene, "jupiter");
  const PolyObject* io = Named(*scene, "io");
  ASSERT_TRUE(planet != nullptr && io != nullptr);
  for (std::int64_t ms = 8600; ms <= 10315; ms += 40) {
    platform::SetVirtualClockMilliseconds(kOrigin);
    scene->RestartClock();
    scene->cameraIndex = kCloudTops;
    platform::SetVirtualClockMilliseconds(kOrigin + ms);
    scene->Update();
    scene->Update();
    const SceneCamera& camera = *scene->cameras[kCloudTops];
    const D3DXVECTOR3 eye = camera.position;
    // The view axis is the third column of the view matrix.
    const D3DXVECTOR3 axis(camera.view._13, camera.view._23, camera.view._33);
    const D3DXVECTOR3 toIo = Centre(*io) - eye, toPlanet = Centre(*planet) - eye;
    SCOPED_TRACE("at " + std::to_string(ms) + " ms");
    // Io well inside the picture, and in front of the planet, not behind it.
    EXPECT_LT(Angle(axis, toIo), 0.7f * kHalfFov);
    const float along = D3DXVec3Dot(&toPlanet, &toIo) / D3DXVec3Length(&toIo);
    const float miss = std::sqrt(std::max(D3DXVec3LengthSq(&toPlanet) - along * along, 0.0f));
    EXPECT_TRUE(along < 0.0f || along > D3DXVec3Length(&toIo) || miss > 10.0f + 1.0f) << "Io behind the planet";
    // The limb in the lower half of the picture, the planet not filling it.
    const float limb = Angle(axis, toPlanet) - std::asin(std::min(10.0f / D3DXVec3Length(&toPlanet), 1.0f));
    EXPECT_GT(limb, 0.1f * kHalfFov);
    EXPECT_LT(limb, 0.9f * kHalfFov);
  }
}

double Luma(const RgbImage& image, int x, int y) {
  const std::uint8_t* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
  return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
}

TEST(JupiterPictures, TheShadowsFallWhereTheSunThrowsThem) {
  // The sun as the scene places it, in the system's frame (rolled by 0.35
  // about z): behind the planet from it, the ring lies in the planet's
  // shadow; the ring's shadow falls on the southern day side.
  const float roll = -0.35f;
  D3DXVECTOR3 sun(-120.0f, 75.0f, -60.0f);
  D3DXVec3Normalize(&sun, &sun);
  const D3DXVECTOR3 local(sun.x * std::cos(roll) + sun.y * std::sin(roll),
                          -sun.x * std::sin(roll) + sun.y * std::cos(roll), sun.z);
  ASSERT_GT(local.y, 0.05f);

  RgbImage ring;
  ASSERT_TRUE(ReadPng("data/ring.png", ring));
  const auto ringAt = [&](float angle) {
    // The bright ring, at the angle a = 2 pi v around the system's y axis.
    const float v = std::fmod(angle / (2.0f * D3DX_PI) + 1.0f, 1.0f);
    return Luma(ring, static_cast<int>(0.4f * ring.width), std::min(static_cast<int>(v * ring.height), ring.height - 1));
  };
  const float towardsSun = std::atan2(local.z, local.x);
  EXPECT_LT(ringAt(towardsSun + D3DX_PI), 0.3 * ringAt(towardsSun));

  RgbImage planet;
  {
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load("data/gasgiant.jpg", &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "data/gasgiant.jpg";
    planet.width = w;
    planet.height = h;
    planet.rgb.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 3);
    stbi_image_free(pixels);
  }
  // Along the sub-solar meridian (where the planet turns it, mid-scene), the
  // ring's shadow is a dark band a little south of the equator.
  const float lon = std::atan2(local.x, local.z) - 0.225f;
  const int x = static_cast<int>((0.5f + std::remainder(lon, 2.0f * D3DX_PI) / (2.0f * D3DX_PI)) * planet.width);
  const auto rowAt = [&](float latitudeDegrees) {
    return static_cast<int>((90.0f - latitudeDegrees) / 180.0f * planet.height);
  };
  double band = 1e9, around = 0;
  for (float lat = -12.0f; lat <= -5.0f; lat += 1.0f) band = std::min(band, Luma(planet, x, rowAt(lat)));
  for (float lat : {-30.0f, -25.0f, 25.0f, 30.0f}) around = std::max(around, Luma(planet, x, rowAt(lat)));
  EXPECT_LT(band, 0.5 * around);
}

}  // namespace
