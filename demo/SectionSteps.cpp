/*
 * Small steps a section strings together for a frame: advance an angle, turn it into a world
 * matrix, bind a target, then draw a scene or an earlier render texture into it. No state is kept
 * here; the caller holds the angle between frames. The draws go to whatever target is bound, so a
 * bind comes before them.
 */
#include "demo/SectionSteps.h"

#include "demo/DemoGraphics.h"
#include "demo/ShaderSet.h"
#include "fx/Sprite.h"
#include "gfx/GraphicsDevice.h"
#include "gfx/RenderTexture.h"
#include "scene/SceneLibrary.h"

namespace {

// pi / 2000 rad per ms, as the single-precision constant.
constexpr float kQuarterTurnPerMs = 0.0015707965f;

constexpr FLOAT kOpaqueBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

// The sum is not wrapped at a full turn: TumbleMatrix also uses a half and a third of the angle,
// and those rotations would jump. A 500 ms frame adds about 0.785 rad, an eighth of a turn.
float AdvanceTumble(float angle, std::int64_t frameDeltaMs) {
  return angle + static_cast<float>(frameDeltaMs) * kQuarterTurnPerMs;
}

D3DXMATRIX TumbleMatrix(const D3DXMATRIX& world, float angle) {
  D3DXMATRIX rx, ry, rz, xy, rotation, result;
  D3DXMatrixRotationX(&rx, angle);
  D3DXMatrixRotationY(&ry, angle * 0.5f);
  D3DXMatrixRotationZ(&rz, angle / 3.0f);
  D3DXMatrixMultiply(&xy, &rx, &ry);
  D3DXMatrixMultiply(&rotation, &xy, &rz);
  D3DXMatrixMultiply(&result, &world, &rotation);
  return result;
}

D3DXMATRIX LookAtOrigin(const D3DXVECTOR3& eye) {
  const D3DXVECTOR3 at(0.0f, 0.0f, 0.0f);
  const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
  D3DXMATRIX view;
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  return view;
}

void BindCleared(ID3D11DeviceContext* context, ID3D11DepthStencilView* depth, const RenderTexture& target) {
  target.Bind(context, depth);
  target.Clear(context, depth, kOpaqueBlack);
}

void BindForCover(ID3D11DeviceContext* context, ID3D11DepthStencilView* depth, const RenderTexture& target) {
  target.Bind(context, depth);
  // Without this, depths left from an earlier pass could reject parts of the covering draw.
  context->ClearDepthStencilView(depth, D3D11_CLEAR_DEPTH, 1.0f, 0);
}

void CopyThrough(Sprite& sprite, const RenderTexture& source, std::int32_t mode) {
  // Both fields keep their values after the call, until the next copy sets another source.
  sprite.textured = true;
  sprite.texture = source.shaderResourceView;
  sprite.Render(mode);
}

Scene& ShowScene(const DemoGraphics& demo, int index) {
  return *demo.sceneLibrary->scenes[static_cast<size_t>(index)];
}

void DrawScene(const DemoGraphics& demo, Scene& scene, bool depthOnly, bool shadowsEnabled) {
  scene.Render(demo.renderStates, demo.shaders->sceneShader, demo.shaders->depthShader,
               demo.shadowTexture->shaderResourceView, depthOnly, shadowsEnabled,
               demo.graphicsDevice->projectionMatrix);
}
