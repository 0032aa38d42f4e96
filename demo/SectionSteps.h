// Steps the sections share: the three-axis tumble of the effects, the
// cameras that look at the origin, drawing into a freshly cleared render
// texture and copying one through the post-process shader.
#pragma once

#include <cstdint>

#include "demo/ShowScenes.h"
#include "platform/d3d11/D3D11.h"
#include "platform/d3dx/D3DXMath.h"

class DemoGraphics;
class RenderTexture;
class Sprite;
struct Scene;

// A quarter turn per second of frame time, summed in float32.
float AdvanceTumble(float angle, std::int64_t frameDeltaMs);

// world x (Rx(a) x Ry(a / 2) x Rz(a / 3)): the x rotation applies first.
D3DXMATRIX TumbleMatrix(const D3DXMATRIX& world, float angle);

// A left-handed view from `eye` at the origin, y up.
D3DXMATRIX LookAtOrigin(const D3DXVECTOR3& eye);

// Binds `target` with its viewport and the shared depth view, clears it to
// opaque black and the depth to 1.
void BindCleared(ID3D11DeviceContext* context, ID3D11DepthStencilView* depth, const RenderTexture& target);
// The same for a target whose every pixel the next draw overwrites opaque: the
// colour clear is left out (on software GL it costs a pass over the target),
// the depth is cleared to 1.
void BindForCover(ID3D11DeviceContext* context, ID3D11DepthStencilView* depth, const RenderTexture& target);

// Draws `source` through `sprite` with post-process `mode` into the bound
// target.
void CopyThrough(Sprite& sprite, const RenderTexture& source, std::int32_t mode);

// The show's scene by name, or by library index (its SceneIndex).
Scene& ShowScene(const DemoGraphics& demo, int index);
inline Scene& ShowScene(const DemoGraphics& demo, ShowSceneId id) { return ShowScene(demo, SceneIndex(id)); }

// Renders `scene` into the bound target with the show's scene and depth
// shaders, the shadow texture as shadow view and the device's projection.
void DrawScene(const DemoGraphics& demo, Scene& scene, bool depthOnly, bool shadowsEnabled);
