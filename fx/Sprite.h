// A screen rectangle drawn through the post-process shader: the loading
// picture, the copies and blur passes of render textures, and the timed
// overlays with their show intervals and fade keys.
#pragma once

#include <cstdint>
#include <vector>

#include "fx/SpriteGeometry.h"
#include "fx/SpriteSchedule.h"
#include "gfx/PostProcessParams.h"
#include "platform/d3d11/D3D11.h"
#include "platform/d3dx/D3DXMath.h"

class RenderStateManager;
class TextureCache;
class Timer;
class PostProcessShader;

class Sprite {
 public:
  Sprite();

  // Builds the quad from four corners in percent of (screenWidth,
  // screenHeight) and looks the picture up in the texture cache (an empty
  // name, or a picture that cannot be loaded, leaves it untextured). False
  // when a buffer cannot be created.
  bool Initialize(const wchar_t* textureName, PostProcessShader* postProcess, bool fade, float fadeStart,
                  bool flag, const float colour[4], const SpriteCorners& corners);
  // The whole target with the whole picture.
  bool InitializeFullScreen(const wchar_t* textureName, PostProcessShader* postProcess, bool fade,
                            float fadeStart, bool flag, const float colour[4]);

  void AddShowInterval(std::int64_t start, std::int64_t end);
  void AddFadeKey(std::int64_t start, std::int64_t end, float from, float to);

  // True while some show interval holds the timer's elapsed time.
  bool IsVisible() const;
  // Applies the first fade key that holds the elapsed time: fading becomes
  // true and fadeValue follows the key. False, changing nothing, when none does.
  bool UpdateFade();
  // The overlays' rule: visible, or else fading by a key.
  bool IsDue();

  // Draws the quad with the given post-process mode into the bound target.
  void Render(std::int32_t mode);
  // Draws the quad as Render(mode) would draw it onto a target holding
  // `under` (a picture of the target's size), in one opaque pass that reads
  // `under` in place of the target: `under`'s copy and this sprite's layer
  // over it at once. For the plain draw of a fading sprite.
  void RenderOver(std::int32_t mode, ID3D11ShaderResourceView* under);
  // The parameter words Render hands to the post-process shader.
  PostProcessRecord MakeRecord(std::int32_t mode) const;

  // Empties the schedule and releases the buffers; the picture belongs to the
  // texture cache.
  void Shutdown();

  ID3D11Buffer* vertexBuffer = nullptr;
  ID3D11Buffer* indexBuffer = nullptr;
  ID3D11Device* device = nullptr;
  ID3D11DeviceContext* context = nullptr;
  RenderStateManager* renderStates = nullptr;
  TextureCache* textureCache = nullptr;
  Timer* timer = nullptr;
  D3DXMATRIX projection;
  std::int32_t screenWidth = 0;
  std::int32_t screenHeight = 0;
  ID3D11ShaderResourceView* texture = nullptr;
  bool textured = false;
  bool fading = false;
  float fadeValue = 0.0f;
  bool shaderFlag = false;
  std::int32_t vertexCount = 0;
  std::int32_t indexCount = 0;
  std::vector<ShowInterval> showIntervals;
  std::vector<FadeKey> fadeKeys;
  PostProcessShader* shader = nullptr;

 private:
  void BindQuad(ID3D11BlendState* blend);
};
