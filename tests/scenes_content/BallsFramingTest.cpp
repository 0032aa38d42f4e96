// The balls scene as its shots frame it, over the whole loop: the greetings
// shot keeps every ball in the left half of the picture, clear of the
// greetings that fill the right, and the galaxy backdrop that closes that
// shot lies outside the first two shots' views, so it never hides the bees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/crt/DataPath.h"
#include "platform/crt/RegularFile.h"
#include "platform/win32/Clock.h"
#include "scene/C4eReader.h"
#include "tests/scenes_content/SceneLoadFixture.h"

namespace {

constexpr std::int64_t kOrigin = 5'000'000;  // any clock away from 0
constexpr int kGreetingsCamera = 2;
constexpr float kAspect = 16.0f / 9.0f;

struct ClockOff {
  ~ClockOff() { platform::DisableVirtualClock(); }
};

void PoseAt(Scene& scene, int camera, std::int64_t ms) {
  platform::SetVirtualClockMilliseconds(kOrigin);
  scene.RestartClock();
  scene.cameraIndex = camera;
  platform::SetVirtualClockMilliseconds(kOrigin + ms);
  scene.Update();
  scene.Update();
}

D3DXMATRIX Projection() {
  D3DXMATRIX p;
  D3DXMatrixPerspectiveFovLH(&p, D3DX_PI / 4.0f, kAspect, 1.0f, 10000.0f);
  return p;
}

std::string NameOf(const PolyObject& o) { return std::string(o.name.begin(), o.name.end()); }

// An object's vertices as the file holds them: once its buffers exist the
// loaded scene keeps no copy of a static object's geometry.
std::vector<MeshVertex> FileVertices(const wchar_t* file, const std::string& name) {
  const auto path = platform::ResolveDataPath(std::wstring(L"data\\") + file);
  std::vector<unsigned char> bytes;
  if (!path || !platform::ReadRegularFile(*path, 64u << 20, bytes).ok) return {};
  Scene scene;
  std::vector<std::wstring> messages;
  const TextureLoader noTextures = [](MaterialTexture, const std::wstring&, ID3D11ShaderResourceView** view) {
    *view = nullptr;
    return true;
  };
  if (!ReadC4eScene(bytes.data(), bytes.size(), scene, noTextures, messages)) return {};
  for (const auto& o : scene.polyobjects)
    if (NameOf(*o) == name) return o->vertices;
  return {};
}

// The screen-space x range (-1 left, 1 right) of a sphere of `radius` at
// view-space centre `c` in front of the camera, from its two tangent planes.
void SphereSpan(const D3DXVECTOR3& c, float radius, float xScale, float* left, float* right) {
  const float d2 = c.x * c.x + c.z * c.z, r2 = radius * radius;
  const float root = std::sqrt(std::max(d2 - r2, 0.0f));
  const float denominator = std::max(c.z * c.z - r2, 1e-3f);
  *left = xScale * (c.x * c.z - radius * root) / denominator;
  *right = xScale * (c.x * c.z + radius * root) / denominator;
}

// Whether nothing of the convex polygon (clip-space corners in order) is left
// inside the view volume after clipping it plane by plane.
bool ClippedAway(std::vector<D3DXVECTOR4> polygon) {
  const auto distance = [](const D3DXVECTOR4& p, int plane) {
    switch (plane) {
      case 0: return p.w + p.x;
      case 1: return p.w - p.x;
      case 2: return p.w + p.y;
      case 3: return p.w - p.y;
      case 4: return p.z;
      default: return p.w - p.z;
    }
  };
  for (int plane = 0; plane < 6 && !polygon.empty(); ++plane) {
    std::vector<D3DXVECTOR4> kept;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      const D3DXVECTOR4& a = polygon[i];
      const D3DXVECTOR4& b = polygon[(i + 1) % polygon.size()];
      const float da = distance(a, plane), db = distance(b, plane);
      if (da >= 0.0f) kept.push_back(a);
      if ((da >= 0.0f) != (db >= 0.0f)) kept.push_back(a + (b - a) * (da / (da - db)));
    }
    polygon = std::move(kept);
  }
  return polygon.empty();
}

class BallsFraming : public GeneratedScenes {
 protected:
  void SetUp() override {
    GeneratedScenes::SetUp();
    scene = Load("balls.c4e");
  }
  Scene* scene = nullptr;
  ClockOff clockOff;
};

TEST_F(BallsFraming, TheGreetingsShotKeepsEveryBallInTheLeftHalf) {
  ASSERT_NE(scene, nullptr);
  ASSERT_GT(scene->cameras.size(), static_cast<std::size_t>(kGreetingsCamera));
  const D3DXMATRIX projection = Projection();
  float mostRight = -10.0f, mostLeft = 10.0f;
  for (std::int64_t ms = 0; ms < scene->duration; ms += 40) {
    PoseAt(*scene, kGreetingsCamera, ms);
    const D3DXMATRIX& view = scene->cameras[kGreetingsCamera]->view;
    for (const auto& o : scene->polyobjects) {
      if (o->isNull || NameOf(*o) == "galaxy") continue;
      const D3DXMATRIX& w = o->worldMatrix;
      const D3DXVECTOR3 centre(w._41, w._42, w._43);
      // A unit sphere scaled: the longest axis of its world matrix.
      const float radius = std::max({std::hypot(w._11, w._12, w._13), std::hypot(w._21, w._22, w._23),
                                     std::hypot(w._31, w._32, w._33)});
      D3DXVECTOR3 c;
      D3DXVec3TransformCoord(&c, &centre, &view);
      ASSERT_GT(c.z, radius + 1.0f) << NameOf(*o) << " at " << ms << " ms";
      float left = 0, right = 0;
      SphereSpan(c, radius, projection._11, &left, &right);
      mostRight = std::max(mostRight, right);
      mostLeft = std::min(mostLeft, left);
      // The greetings start at 52 % of the width; the left keeps a 5 % margin.
      EXPECT_LT(right, 0.0f) << NameOf(*o) << " at " << ms << " ms";
      EXPECT_GT(left, -0.9f) << NameOf(*o) << " at " << ms << " ms";
    }
  }
  // Filling its half, not huddled in a corner.
  EXPECT_GT(mostRight - mostLeft, 0.6f);
}

TEST_F(BallsFraming, TheBallsMoveSmoothlyRoundTheLoop) {
  // Each orbit's plane and spin are one track of angles; blended key to key
  // they must turn the short way, and the loop must close where it starts.
  ASSERT_NE(scene, nullptr);
  std::vector<D3DXVECTOR3> before;
  for (std::int64_t ms = 0; ms <= scene->duration; ms += 40) {
    PoseAt(*scene, 0, ms == scene->duration ? 0 : ms);
    std::vector<D3DXVECTOR3> now;
    for (const auto& o : scene->polyobjects)
      if (!o->isNull && NameOf(*o) != "galaxy") now.emplace_back(o->worldMatrix._41, o->worldMatrix._42, o->worldMatrix._43);
    if (!before.empty()) {
      ASSERT_EQ(now.size(), before.size());
      for (std::size_t i = 0; i < now.size(); ++i) {
        const D3DXVECTOR3 step = now[i] - before[i];
        // The fastest ball runs two turns of radius 12.5 in 8 s: 0.8 in 40 ms.
        EXPECT_LT(D3DXVec3Length(&step), 1.2f) << "ball " << i << " jumps at " << ms << " ms";
      }
    }
    before = now;
  }
}

TEST_F(BallsFraming, OnlyTheGreetingsShotSeesTheBackdrop) {
  ASSERT_NE(scene, nullptr);
  const D3DXMATRIX projection = Projection();
  const PolyObject* sky = nullptr;
  for (const auto& o : scene->polyobjects)
    if (NameOf(*o) == "galaxy") sky = o.get();
  ASSERT_NE(sky, nullptr);
  const std::vector<MeshVertex> skyVertices = FileVertices(L"balls.c4e", "galaxy");
  ASSERT_FALSE(skyVertices.empty());
  for (int camera = 0; camera < static_cast<int>(scene->cameras.size()); ++camera) {
    for (std::int64_t ms = 0; ms < scene->duration; ms += 40) {
      PoseAt(*scene, camera, ms);
      D3DXMATRIX viewProjection;
      D3DXMatrixMultiply(&viewProjection, &scene->cameras[camera]->view, &projection);
      std::vector<D3DXVECTOR4> corners;
      for (const MeshVertex& v : skyVertices) {
        D3DXVECTOR4 p;
        D3DXVec3Transform(&p, &v.position, &sky->worldMatrix);
        const D3DXVECTOR3 world(p.x, p.y, p.z);
        D3DXVec3Transform(&p, &world, &viewProjection);
        corners.push_back(p);
      }
      if (camera == kGreetingsCamera) {
        // Every corner beyond the view's sides: the backdrop fills it.
        for (const D3DXVECTOR4& p : corners)
          EXPECT_TRUE(std::fabs(p.x) > p.w && std::fabs(p.y) > p.w && p.z > 0.0f && p.z < p.w)
              << "the greetings shot sees the backdrop's edge at " << ms << " ms";
      } else {
        EXPECT_TRUE(ClippedAway(corners)) << "camera " << camera << " sees the backdrop at " << ms << " ms";
      }
    }
  }
}

}  // namespace
