// The post-process wrapper on the headless device with float render textures
// to draw into, for the tests of its per-mode builds and of the glow's blur
// passes.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "base/Timer.h"
#include "gfx/PostProcessShader.h"
#include "gfx/RenderTexture.h"
#include "tests/d3d11/D3D11TestSupport.h"

class PostProcessFixture : public d3d11test::DeviceTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  RenderTexture& Texture(int width, int height);
  // Writes width x height x 4 floats into the texture.
  void Fill(RenderTexture& target, const std::vector<float>& texels);
  std::vector<float> Read(RenderTexture& target);
  // A texture of smooth gradients, bright spots, hard edges and values above
  // 1, different in every channel, alpha included.
  std::vector<float> Pattern(int width, int height);

  // Draws a quad over all of `target` as a sprite of that target would, with
  // `record` (its widths are the target's) sampling `source`, through the
  // wrapper's Render, or with `pixelShader` bound in its place when given.
  void Draw(RenderTexture& target, ID3D11ShaderResourceView* source, PostProcessRecord record,
            ID3D11PixelShader* pixelShader = nullptr);
  // The same quad with the sprite vertex `colour`, `blend` bound (null: no
  // blending) and `record` as given.
  void DrawQuad(RenderTexture& target, ID3D11ShaderResourceView* source, const PostProcessRecord& record,
                const float colour[4], ID3D11BlendState* blend, ID3D11PixelShader* pixelShader = nullptr);

  // The quad over a `width` x `height` target in the input assembler, the
  // blend state and the wrapper's parameters for a draw into the bound
  // target; false (a test failure) when SetParameters fails.
  bool PrepareQuad(int width, int height, ID3D11ShaderResourceView* source, const PostProcessRecord& record,
                   const float colour[4], ID3D11BlendState* blend);

  Timer timer;
  PostProcessShader shader;
  std::deque<RenderTexture> textures;
};
