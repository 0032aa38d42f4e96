// Properties of the material textures that a wrong picture would fail: tiling
// textures have no seam at their wrap, and every normal map is the slope of its
// height map (right axes, right signs, unit length).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/pictures/PictureLoad.h"
#include "tests/pictures/PictureTable.h"

namespace picture_tests {
namespace {

std::vector<Expected> Tiling() {
  std::vector<Expected> out;
  for (const Expected& e : ExpectedPictures())
    if (e.tiles) out.push_back(e);
  return out;
}

std::string CaseName(const testing::TestParamInfo<Expected>& info) {
  std::string name;
  for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

// Mean absolute difference of all channels between column (or row) a and b.
double LineDifference(const Decoded& p, bool columns, int a, int b) {
  double sum = 0;
  int n = columns ? p.height : p.width;
  for (int i = 0; i < n; ++i)
    for (int c = 0; c < p.channels; ++c) {
      int va = columns ? p.at(a, i, c) : p.at(i, a, c);
      int vb = columns ? p.at(b, i, c) : p.at(i, b, c);
      sum += std::abs(va - vb);
    }
  return sum / (n * p.channels);
}

class TilingTest : public testing::TestWithParam<Expected> {};

TEST_P(TilingTest, WrapEdgeLooksLikeAnyOtherNeighbourPair) {
  Decoded p;
  std::string error;
  ASSERT_TRUE(DecodePicture(DataPath(GetParam().name), p, &error)) << error;
  for (bool columns : {true, false}) {
    // The last and first lines must differ no more than neighbours inside do,
    // up to the rare large steps a texture has by design (plate and tile
    // edges): compare with the 99th percentile of the inside pairs.
    int n = columns ? p.width : p.height;
    std::vector<double> inside;
    for (int i = 0; i + 1 < n; ++i) inside.push_back(LineDifference(p, columns, i, i + 1));
    std::sort(inside.begin(), inside.end());
    double high = inside[inside.size() * 99 / 100];
    double wrap = LineDifference(p, columns, n - 1, 0);
    EXPECT_LT(wrap, 1.5 * high + 1.0) << (columns ? "left/right" : "top/bottom") << " edges do not meet";
  }
}

INSTANTIATE_TEST_SUITE_P(Data, TilingTest, testing::ValuesIn(Tiling()), CaseName);

struct NormalPair {
  std::string normal, height;
};
void PrintTo(const NormalPair& p, std::ostream* os) { *os << p.normal; }

class NormalMapTest : public testing::TestWithParam<NormalPair> {};

double Correlation(const std::vector<double>& a, const std::vector<double>& b) {
  double ma = 0, mb = 0;
  for (size_t i = 0; i < a.size(); ++i) ma += a[i], mb += b[i];
  ma /= a.size(), mb /= b.size();
  double sab = 0, saa = 0, sbb = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    sab += (a[i] - ma) * (b[i] - mb);
    saa += (a[i] - ma) * (a[i] - ma);
    sbb += (b[i] - mb) * (b[i] - mb);
  }
  return sab / std::sqrt(saa * sbb + 1e-12);
}

TEST_P(NormalMapTest, NormalsAreTheSlopesOfTheHeight) {
  Decoded n, h;
  std::string error;
  ASSERT_TRUE(DecodePicture(DataPath(GetParam().normal), n, &error)) << error;
  ASSERT_TRUE(DecodePicture(DataPath(GetParam().height), h, &error)) << error;
  ASSERT_EQ(n.width, h.width);
  ASSERT_EQ(n.height, h.height);
  ASSERT_EQ(n.channels, 3);
  ASSERT_EQ(h.channels, 1);

  std::vector<double> slopeU, slopeV, normalU, normalV;
  double lengthError = 0;
  int w = n.width, hh = n.height;
  for (int y = 0; y < hh; ++y)
    for (int x = 0; x < w; ++x) {
      double nx = n.unit(x, y, 0) * 2 - 1, ny = n.unit(x, y, 1) * 2 - 1, nz = n.unit(x, y, 2) * 2 - 1;
      ASSERT_GT(nz, 0.0) << "normals point out of the surface at " << x << "," << y;
      lengthError += std::fabs(std::sqrt(nx * nx + ny * ny + nz * nz) - 1);
      // Increasing u is right, increasing v is down; both wrap.
      slopeU.push_back(double(h.at((x + 1) % w, y, 0)) - h.at((x + w - 1) % w, y, 0));
      slopeV.push_back(double(h.at(x, (y + 1) % hh, 0)) - h.at(x, (y + hh - 1) % hh, 0));
      normalU.push_back(-nx / nz);
      normalV.push_back(-ny / nz);
    }
  EXPECT_LT(lengthError / (w * hh), 0.02) << "normals are unit vectors";
  EXPECT_GT(Correlation(slopeU, normalU), 0.8) << "x follows the height's slope along u";
  EXPECT_GT(Correlation(slopeV, normalV), 0.8) << "y follows the height's slope along v";
}

INSTANTIATE_TEST_SUITE_P(Data, NormalMapTest,
                         testing::Values(NormalPair{"moonrock_normal.png", "moonrock_height.png"},
                                         NormalPair{"floor_normal.png", "floor_height.png"},
                                         NormalPair{"metalpanels_normal.png", "metalpanels_height.png"},
                                         NormalPair{"metalplate_normal.png", "metalplate_height.png"},
                                         NormalPair{"blobskin_normal.png", "blobskin_height.png"},
                                         NormalPair{"alienskin_normal.png", "alienskin_height.png"}),
                         [](const testing::TestParamInfo<NormalPair>& info) {
                           return info.param.normal.substr(0, info.param.normal.find('_'));
                         });

}  // namespace
}  // namespace picture_tests
