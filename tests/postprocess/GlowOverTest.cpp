// The post-process wrapper's one-pass draw of a faded layer over a picture
// (RenderOver), against the two passes it stands for on an 8-bit target like
// the back buffer: the picture copied opaque, then the layer alpha-blended
// over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "tests/d3d11/D3D11TestSupport.h"
#include "tests/postprocess/PostProcessFixture.h"

namespace {

class GlowOver : public PostProcessFixture {
 protected:
  // A full-target quad into `target` with `record`, sampling `source`: drawn
  // through Render with `blend`, or through RenderOver of `under` when given.
  void Quad(const d3d11test::Target& target, ID3D11ShaderResourceView* source, PostProcessRecord record,
            ID3D11BlendState* blend, ID3D11ShaderResourceView* under = nullptr) {
    const float colour[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    const int width = static_cast<int>(target.width), height = static_cast<int>(target.height);
    record.screenWidth = record.curveCount = width;
    Bind(target);
    if (!PrepareQuad(width, height, source, record, colour, blend)) return;
    if (under != nullptr)
      shader.RenderOver(6, under);
    else
      shader.Render(6);
  }

  ID3D11BlendState* AlphaBlend() {
    const D3D11_BLEND_DESC desc = d3d11test::BlendDesc(TRUE, D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_INV_SRC_ALPHA);
    ID3D11BlendState* state = nullptr;
    EXPECT_EQ(device->CreateBlendState(&desc, &state), S_OK);
    return state;
  }

  static PostProcessRecord Plain(bool fading, float fadeValue) {
    PostProcessRecord r{};
    r.textured = 1;
    r.fading = fading ? 1 : 0;
    r.fadeValue = fadeValue;
    return r;
  }
};

TEST_F(GlowOver, OnePassDrawsTheCopyWithTheFadedLayerOverItWithinALevel) {
  const int width = 64, height = 36;
  RenderTexture& picture = Texture(width, height);
  std::vector<float> texels = Pattern(width, height);
  Fill(picture, texels);
  // The layer at a quarter, stretched over the target as the glow is: no
  // alpha in its upper rows, below them from a little up to beyond 1.
  const int layerWidth = width / 4, layerHeight = height / 4;
  RenderTexture& layer = Texture(layerWidth, layerHeight);
  std::vector<float> glow = Pattern(layerWidth, layerHeight);
  for (int y = 0; y < layerHeight; ++y)
    for (int x = 0; x < layerWidth; ++x) {
      float& a = glow[(static_cast<size_t>(y) * layerWidth + x) * 4 + 3];
      a = y < 3 ? 0.0f : std::min(1.6f, a * 2.0f);
    }
  Fill(layer, glow);

  const d3d11test::Target& twoPasses = MakeTarget(width, height, DXGI_FORMAT_R8G8B8A8_UNORM);
  const d3d11test::Target& onePass = MakeTarget(width, height, DXGI_FORMAT_R8G8B8A8_UNORM);
  ID3D11BlendState* alpha = AlphaBlend();
  Quad(twoPasses, picture.shaderResourceView, Plain(false, 0.0f), nullptr);
  Quad(twoPasses, layer.shaderResourceView, Plain(true, 0.75f), alpha);
  Quad(onePass, layer.shaderResourceView, Plain(true, 0.75f), nullptr, picture.shaderResourceView);
  alpha->Release();

  const auto expected = ReadRgba8(twoPasses.texture);
  const auto drawn = ReadRgba8(onePass.texture);
  ASSERT_EQ(drawn.size(), expected.size());
  int largest = 0, underTheLayer = 0, apartWithoutIt = 0;
  for (size_t i = 0; i < drawn.size(); ++i) {
    for (int k = 0; k < 4; ++k) largest = std::max(largest, std::abs(int(drawn[i][k]) - int(expected[i][k])));
    underTheLayer += expected[i][3] > 0;
    // Without the layer both are the picture's copy, rounded once.
    apartWithoutIt += expected[i][3] == 0 && drawn[i] != expected[i];
  }
  EXPECT_LE(largest, 1);
  EXPECT_EQ(apartWithoutIt, 0);
  // The layer covers part of the picture, so the blend was tested.
  EXPECT_GT(underTheLayer, width * height / 4);
  EXPECT_LT(underTheLayer, width * height);
}

}  // namespace
