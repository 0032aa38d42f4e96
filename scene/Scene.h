// One loaded c4e scene: its materials, objects, cameras, environment and
// lights, with its own animation clock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "anim/SceneClock.h"
#include "platform/d3d11/D3D11.h"
#include "scene/Material.h"
#include "scene/PolyObject.h"
#include "scene/SceneCamera.h"
#include "scene/SceneLight.h"

class Timer;
class RenderStateManager;
class SceneShader;
class DepthShader;

struct SceneEnvironment {
  D3DXVECTOR4 environmentColor;  // alpha 1
  float environmentStrength = 0.0f;
};

// The clock fields (clockStart, clockElapsed, duration, frameNumber,
// cameraIndex) come from SceneClock.
struct Scene : SceneClock {
  Timer* timer = nullptr;  // borrowed; stored by the set-up, not used here
  std::wstring name;
  std::int32_t objectCount = 0;  // from the file, not used
  std::int32_t materialCount = 0;
  std::int32_t polyobjectCount = 0;
  std::int32_t cameraCount = 0;
  std::int32_t lightCount = 0;
  std::int32_t totalVertices = 0;  // sums over geometry objects
  std::int32_t totalFaces = 0;
  std::vector<std::unique_ptr<Material>> materials;
  std::vector<std::unique_ptr<PolyObject>> polyobjects;  // transparent geometry last
  std::vector<std::unique_ptr<SceneCamera>> cameras;
  SceneEnvironment environment;
  std::vector<std::unique_ptr<SceneLight>> lights;

  // The first polyobject in list order with that uid; null when there is none.
  PolyObject* FindPolyObject(std::uint64_t uid) const;

  // Starts the clock again and makes the next camera active.
  void RestartClock();
  // Advances the animation to now: vertex animation, tracks, parents, lights
  // and the active camera.
  void Update();
  // Draws the scene (see SceneRender.cpp): shaded with the scene shader, or
  // depth-only from the first light into a shadow map.
  void Render(RenderStateManager* renderStates, SceneShader* sceneShader, DepthShader* depthShader,
              ID3D11ShaderResourceView* shadowView, bool depthOnly, bool shadowsEnabled,
              const D3DXMATRIX& projection);

  // Load-time steps after reading (ScenePreparation.cpp).
  void LinkMaterials();
  void SortTransparentLast();
  void ComputeDuration();
};
