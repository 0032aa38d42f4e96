// The wrapper every screen quad is drawn through: the quad vertex layout, the
// orthographic matrices, the parameter words and the per-draw curve table of
// the post-process pixel shader, whose mode picks the look (see the table at
// the top of data/postprocess_PS.hlsl).
//
// The pixel shader is built once per look, the mode fixed as the macro
// POSTPROCESS_MODE: a software GL runs every branch of a shader that chooses
// at run time, so each pixel would pay for all the looks. A draw binds the
// build of its mode; the mode-0 build (pixelShader) is the plain draw, which
// every mode without a look of its own also gets.
#pragma once

#include <cstdint>

#include "gfx/CurveTable.h"
#include "gfx/PostMode.h"
#include "gfx/PostProcessParams.h"
#include "gfx/ShaderWrapper.h"

class PostProcessShader : public ShaderWrapper {
 public:
  bool Initialize(HWND window, ID3D11Device* deviceIn, ID3D11DeviceContext* contextIn, Timer* timerIn);

  // Uploads the matrices (vertex slot 0), the parameter words (pixel slot 0)
  // and the curve table for this draw (pixel slot 1), and binds `view` to
  // pixel slot 0. False when a map fails; nothing is drawn then.
  bool SetParameters(ID3D11ShaderResourceView* view, const PostProcessRecord& record, const D3DXMATRIX& world,
                     const D3DXMATRIX& viewMatrix, const D3DXMATRIX& projection);
  // What SetParameters does to the shared random sequence (and to the curve
  // table) for `record`, with nothing uploaded: for a draw that is computed
  // elsewhere, so that every later draw still sees the same numbers.
  void SkipDraw(const PostProcessRecord& record);
  // Draws the bound quad with this wrapper's shaders and sampler, the pixel
  // shader built for the mode of the last SetParameters.
  void Render(int indexCount);
  // Draws the bound quad with the plain draw's look blended, as the alpha
  // blend state would blend it, over `under` (a picture of the target's
  // size) in place of the target: the build of POSTPROCESS_OVER, with
  // `under` in pixel slot 1 for the draw.
  void RenderOver(int indexCount, ID3D11ShaderResourceView* under);
  // The pixel shader built for `mode`.
  ID3D11PixelShader* PixelShaderFor(std::int32_t mode) const;

  // The modes with a look of their own, besides the plain draw of mode 0.
  static constexpr std::int32_t kLookModes[] = {
      ModeWord(PostMode::Film),           ModeWord(PostMode::Grade),          ModeWord(PostMode::ChromaticSplit),
      ModeWord(PostMode::BlurHorizontal), ModeWord(PostMode::BlurVertical),   ModeWord(PostMode::Glitch),
      ModeWord(PostMode::Downsample),     ModeWord(PostMode::Streaks),        ModeWord(PostMode::NeonTint)};
  static constexpr int kLookCount = static_cast<int>(sizeof(kLookModes) / sizeof(kLookModes[0]));
  // Its own buffers and table, then the shared members.
  void Shutdown();

  ID3D11Buffer* paramsBuffer = nullptr;
  ID3D11Buffer* curveBuffer = nullptr;
  CurveEntry* curveTable = nullptr;  // kCurveTableEntries entries, owned
  // The builds of kLookModes in order, then the plain draw over a picture
  // (RenderOver).
  static constexpr int kOverBuild = kLookCount;
  PixelVariant builds[kLookCount + 1];
  std::int32_t boundMode = 0;         // the mode of the last SetParameters
};
