/*
 * Draws one quad with a post-process shader, either at once or when a schedule on the timer says
 * so. The owner fills in the device, context, texture cache and target size before Initialize,
 * which bakes the corners into fixed buffers. For a scheduled sprite IsDue comes before Render,
 * because it may change the fading and fadeValue that Render passes on through MakeRecord.
 * Shutdown releases the buffers and must precede a second Initialize, which overwrites their
 * pointers.
 */
#include "fx/Sprite.h"

#include <new>

#include "base/Timer.h"
#include "gfx/BufferCreation.h"
#include "gfx/PostProcessShader.h"
#include "gfx/ReleaseAndClear.h"
#include "gfx/RenderStateManager.h"
#include "gfx/TextureCache.h"

Sprite::Sprite() { D3DXMatrixIdentity(&projection); }

bool Sprite::Initialize(const wchar_t* textureName, PostProcessShader* postProcess, bool fade, float fadeStart,
                        bool flag, const float colour[4], const SpriteCorners& corners) {
  // Cleared first so that a repeated call with no usable name does not keep the earlier picture.
  texture = nullptr;
  textured = false;
  if (textureName != nullptr && textureName[0] != L'\0' && textureCache != nullptr) {
    const int index = textureCache->LoadTexture(textureName);
    if (index != -1) {
      texture = textureCache->GetTexture(static_cast<unsigned int>(index));
      textured = true;
    }
  }

  fading = fade;
  fadeValue = fadeStart;
  shaderFlag = flag;
  shader = postProcess;
  vertexCount = kSpriteVertexCount;
  indexCount = kSpriteIndexCount;

  QuadVertex vertices[kSpriteVertexCount] = {};
  // The corners are fixed in pixels here, so a later change of screenWidth or screenHeight does
  // not move the quad, though MakeRecord reports the new width.
  BuildSpriteVertices(corners, colour, screenWidth, screenHeight, vertices);
  // BuildSpriteVertices already repeats the shared corners, so the indices simply count up.
  const UINT indices[kSpriteIndexCount] = {0, 1, 2, 3, 4, 5};

  if (!CreateVertexBuffer(device, vertices, static_cast<std::size_t>(vertexCount) * kQuadVertexStride, false,
                          &vertexBuffer))
    return false;
  if (!CreateIndexBuffer(device, indices, static_cast<std::size_t>(indexCount) * sizeof(UINT), &indexBuffer))
    return false;
  return vertexBuffer != nullptr && indexBuffer != nullptr;
}

bool Sprite::InitializeFullScreen(const wchar_t* textureName, PostProcessShader* postProcess, bool fade,
                                  float fadeStart, bool flag, const float colour[4]) {
  return Initialize(textureName, postProcess, fade, fadeStart, flag, colour, FullScreenCorners());
}

void Sprite::AddShowInterval(std::int64_t start, std::int64_t end) { showIntervals.push_back({start, end}); }

void Sprite::AddFadeKey(std::int64_t start, std::int64_t end, float from, float to) {
  fadeKeys.push_back({start, end, from, to});
}

bool Sprite::IsVisible() const { return AnyIntervalContains(showIntervals, timer->elapsedMs); }

bool Sprite::UpdateFade() {
  const std::int64_t t = timer->elapsedMs;
  // The pointer leads into fadeKeys and could dangle once a key is added, so it is used only
  // within this call.
  const FadeKey* key = FindFadeKey(fadeKeys, t);
  if (key == nullptr) return false;
  // Nothing here resets these after the key ends: the sprite keeps alpha blending and the last
  // computed value.
  fading = true;
  fadeValue = FadeKeyValue(*key, t);
  return true;
}

// The order matters: inside a show interval UpdateFade is not called, so a key covering the same
// moment has no effect on the fade.
bool Sprite::IsDue() { return IsVisible() || UpdateFade(); }

PostProcessRecord Sprite::MakeRecord(std::int32_t mode) const {
  PostProcessRecord record{};
  record.mode = mode;
  record.textured = textured ? 1 : 0;
  record.fading = fading ? 1 : 0;
  record.fadeValue = fadeValue;
  record.shaderFlag = shaderFlag ? 1 : 0;
  record.reserved = 0;
  record.screenWidth = screenWidth;
  // The width again: the curve table has one entry per column of the target.
  record.curveCount = screenWidth;
  // Unlike IsVisible and UpdateFade, this works without a timer and then passes time 0.
  record.elapsedMs = LowClockWord(timer != nullptr ? timer->elapsedMs : 0);
  return record;
}

void Sprite::BindQuad(ID3D11BlendState* blend) {
  ID3D11Buffer* buffers[1] = {vertexBuffer};
  const UINT strides[1] = {kQuadVertexStride};
  const UINT offsets[1] = {0};
  context->IASetVertexBuffers(0, 1, buffers, strides, offsets);
  context->IASetIndexBuffer(indexBuffer, DXGI_FORMAT_R32_UINT, 0);
  context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);

  const FLOAT blendFactor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  context->RSSetState(renderStates->rasterCullNone);
  context->OMSetDepthStencilState(renderStates->depthOff, 1);
  context->OMSetBlendState(blend, blendFactor, 0xFFFFFFFFu);
}

void Sprite::Render(std::int32_t mode) {
  BindQuad(fading ? renderStates->blendAlpha : renderStates->blendOpaque);
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  const PostProcessRecord record = MakeRecord(mode);
  if (shader->SetParameters(texture, record, identity, identity, projection)) {
    shader->Render(indexCount);
  }
}

void Sprite::RenderOver(std::int32_t mode, ID3D11ShaderResourceView* under) {
  // The shader blends; the target takes the result as it is.
  BindQuad(renderStates->blendOpaque);
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  const PostProcessRecord record = MakeRecord(mode);
  if (shader->SetParameters(texture, record, identity, identity, projection)) {
    shader->RenderOver(indexCount, under);
  }
}

void Sprite::Shutdown() {
  showIntervals.clear();
  fadeKeys.clear();
  ReleaseAndClear(indexBuffer);
  ReleaseAndClear(vertexBuffer);
  // clear keeps the capacity; shrink_to_fit asks for the memory back.
  showIntervals.shrink_to_fit();
  fadeKeys.shrink_to_fit();
}
