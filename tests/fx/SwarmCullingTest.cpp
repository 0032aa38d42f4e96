// Which swarm instances reach the picture: a sphere against the view's side
// planes, just inside and just outside each edge, and the kept order.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fx/InstanceCulling.h"

namespace {

D3DXMATRIX ObjectToClip(const D3DXVECTOR3& eye) {
  const D3DXVECTOR3 at(0, 0, 0), up(0, 1, 0);
  D3DXMATRIX view, projection, m;
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 4.0f, 16.0f / 9.0f, 1.0f, 1000.0f);
  D3DXMatrixMultiply(&m, &view, &projection);
  return m;
}

TEST(SwarmCulling, SpheresAreCulledOnlyWhenWhollyOutsideAnEdge) {
  // Eye 20 units back on -z: the half height seen at the origin is
  // 20 tan(22.5 deg), the half width 16/9 of that.
  const SidePlanes planes = ExtractSidePlanes(ObjectToClip({0, 0, -20}));
  const float halfHeight = 20.0f * std::tan(D3DX_PI / 8.0f);
  const float halfWidth = halfHeight * 16.0f / 9.0f;
  // Along the x axis a point k units beyond the right edge is k cos(a) from
  // the right plane, a the angle between the plane and the view axis.
  const float r = 0.5f;
  const float toRight = halfWidth, toTop = halfHeight;
  const float alongX = 1.0f / std::cos(std::atan(halfWidth / 20.0f));
  const float alongY = 1.0f / std::cos(std::atan(halfHeight / 20.0f));
  struct Case {
    D3DXVECTOR3 centre;
    bool outside;
    const char* what;
  };
  const Case cases[] = {
      {{0, 0, 0}, false, "centre of the view"},
      {{toRight + r * 0.98f * alongX, 0, 0}, false, "right edge, a sliver inside"},
      {{-(toRight + r * 0.98f * alongX), 0, 0}, false, "left edge, a sliver inside"},
      {{0, toTop + r * 0.98f * alongY, 0}, false, "top edge, a sliver inside"},
      {{0, -(toTop + r * 0.98f * alongY), 0}, false, "bottom edge, a sliver inside"},
      {{toRight + r * 1.2f * alongX, 0, 0}, true, "right edge, just outside"},
      {{-(toRight + r * 1.2f * alongX), 0, 0}, true, "left edge, just outside"},
      {{0, toTop + r * 1.2f * alongY, 0}, true, "top edge, just outside"},
      {{0, -(toTop + r * 1.2f * alongY), 0}, true, "bottom edge, just outside"},
      {{0, 0, -25}, true, "behind the eye: outside the wedge the side planes leave"},
      {{0, 0, -20.2f}, false, "around the eye"},
      {{0, 0, -19.5f}, false, "between the eye and the near plane: near and far are never culled"},
      {{0, 0, 5000}, false, "beyond the far plane"},
  };
  for (const Case& c : cases) EXPECT_EQ(SphereOutside(planes, c.centre, r), c.outside) << c.what;
}

TEST(SwarmCulling, KeptInstancesKeepTheirOrderAndScale) {
  const SidePlanes planes = ExtractSidePlanes(ObjectToClip({0, 0, -20}));
  const D3DXVECTOR4 red(1, 0, 0, 0);
  std::vector<InstanceRecord> in = {
      {{0, 0, 0}, red, {1, 1, 1}},      // kept
      {{60, 0, 0}, red, {1, 1, 1}},     // far right: dropped
      {{1, 2, 3}, red, {1, 1, 1}},      // kept
      {{60, 0, 0}, red, {-200, 1, 1}},  // far right but scaled huge (negative): kept
      {{0, -60, 0}, red, {1, 1, 1}},    // far below: dropped
      {{-2, 0, 1}, red, {1, 1, 1}},     // kept
  };
  std::vector<InstanceRecord> out(in.size());
  ASSERT_EQ(CopyVisibleInstances(planes, 0.9f, in.data(), static_cast<int>(in.size()), out.data()), 4);
  EXPECT_EQ(out[0].position, in[0].position);
  EXPECT_EQ(out[1].position, in[2].position);
  EXPECT_EQ(out[2].scale, in[3].scale);
  EXPECT_EQ(out[3].position, in[5].position);
}

TEST(SwarmCulling, ADegenerateViewCullsNothing) {
  D3DXMATRIX zero;
  for (auto& row : zero.m)
    for (float& v : row) v = 0.0f;
  const SidePlanes planes = ExtractSidePlanes(zero);
  EXPECT_FALSE(SphereOutside(planes, D3DXVECTOR3(1e6f, 0, 0), 1.0f));
}

}  // namespace
