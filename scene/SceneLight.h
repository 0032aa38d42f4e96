// A light: it points from its position at its target object. The first light
// of a scene also casts the shadow map (lightView, lightProjection).
#pragma once

#include <cstdint>

#include "scene/SceneObject.h"

struct SceneLight : SceneObject {
  std::int32_t lightType = 0;  // see scene/SceneShading.h
  D3DXVECTOR4 color;           // alpha 0
  float intensity = 0.0f;
  D3DXVECTOR3 direction;  // unit vector towards the target, every frame
  float lightParamA = 0.0f;
  float lightParamB = 0.0f;
  D3DXVECTOR3 attenuation{1.0f, 0.001f, 0.001f};  // constant, linear, quadratic
  // Identity until the first depth-only pass computes them.
  D3DXMATRIX lightView = IdentityMatrix();
  D3DXMATRIX lightProjection = IdentityMatrix();
};
