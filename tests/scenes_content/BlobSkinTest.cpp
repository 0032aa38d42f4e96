// The blob's skin: a cube-sphere with no vertex where the triangles gather
// into a star, and an atlas picture whose faces meet without a seam (the same
// point of the surface looks the same from the cells on both sides of a cube
// edge).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "tools/assetgen/pictures/SkinAtlas.h"
#include "tools/assetgen/scenes/Scenes.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace {

namespace atlas = assetgen::pictures::atlas;

TEST(BlobSkin, NoVertexGathersAStarOfTriangles) {
  const c4e::SceneDocument doc = assetgen::scenes::BuildBlob();
  const auto blob = std::find_if(doc.polyobjects.begin(), doc.polyobjects.end(),
                                 [](const c4e::PolyObject& o) { return o.name == "blob"; });
  ASSERT_NE(blob, doc.polyobjects.end());
  std::map<std::int32_t, int> triangles;
  for (const auto& f : blob->faces)
    for (int c = 0; c < 3; ++c) ++triangles[f[c]];
  int most = 0;
  for (const auto& [vertex, count] : triangles) most = std::max(most, count);
  // A latitude-longitude sphere's pole gathers a triangle per column.
  EXPECT_LE(most, 6);
  EXPECT_EQ(triangles.size(), blob->vertices.size()) << "every vertex is used";
}

TEST(BlobSkin, TheAtlasFacesMeetWithoutASeam) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load("data/blobskin.jpg", &w, &h, &channels, 3);
  ASSERT_NE(pixels, nullptr) << "data/blobskin.jpg";
  ASSERT_EQ(w, atlas::kWidth);
  ASSERT_EQ(h, atlas::kHeight);
  const auto texel = [&](int face, double s, double t, int c) {
    double u = 0, v = 0;
    atlas::FaceUv(face, s, t, &u, &v);
    const int x = std::clamp(static_cast<int>(u * w), 0, w - 1), y = std::clamp(static_cast<int>(v * h), 0, h - 1);
    return static_cast<double>(pixels[(static_cast<std::size_t>(y) * w + x) * 3 + c]);
  };
  // Where a direction falls on face g: its centre axis and the unit steps of
  // s and t there make an orthonormal frame; s and t follow at equal angles.
  const auto onFace = [](int g, const double d[3], double* s, double* t) {
    double c[3], a[3], b[3];
    atlas::FaceDirection(g, 0, 0, c);
    atlas::FaceDirection(g, 1, 0, a);
    atlas::FaceDirection(g, 0, 1, b);
    const double along = d[0] * c[0] + d[1] * c[1] + d[2] * c[2];
    if (along <= 0) return false;
    double da = 0, db = 0;
    for (int i = 0; i < 3; ++i) da += d[i] / along * (a[i] - c[i]), db += d[i] / along * (b[i] - c[i]);
    *s = std::atan(da) / 0.78539816339744831;
    *t = std::atan(db) / 0.78539816339744831;
    return std::fabs(*s) <= 1.0001 && std::fabs(*t) <= 1.0001;
  };
  // Points along every face's four edges, seen from the neighbouring face.
  double worst = 0, sum = 0;
  int samples = 0;
  for (int face = 0; face < atlas::kFaces; ++face) {
    for (int k = 0; k < 32; ++k) {
      const double along = -0.95 + 1.9 * k / 31.0;
      const double edges[4][2] = {{1.0, along}, {-1.0, along}, {along, 1.0}, {along, -1.0}};
      for (const auto& e : edges) {
        double d[3];
        atlas::FaceDirection(face, e[0], e[1], d);
        for (int other = 0; other < atlas::kFaces; ++other) {
          double s = 0, t = 0;
          if (other == face || !onFace(other, d, &s, &t)) continue;
          double diff = 0;
          for (int c = 0; c < 3; ++c) diff += std::fabs(texel(face, e[0], e[1], c) - texel(other, s, t, c)) / 3.0;
          worst = std::max(worst, diff);
          sum += diff;
          ++samples;
        }
      }
    }
  }
  stbi_image_free(pixels);
  ASSERT_GT(samples, 100);
  EXPECT_LT(sum / samples, 6.0);
  EXPECT_LT(worst, 40.0);
}

}  // namespace
