// The tunables of a curve tracer.
#pragma once

#include <string>

#include "platform/d3dx/D3DXMath.h"

// A type without generator or updater: a tracer built with it stays empty.
constexpr int kCurveTypeNone = 12;

struct CurveSettings {
  int curveType = kCurveTypeNone;  // 9, 10 or 11 select generator and updater
  std::wstring textureName;        // picture under "data\"
  int blendMode = 0;               // 0 alpha, 1 additive, other: leave the blend state
  int particleCount = 0;           // number of points N
  D3DXVECTOR2 pointSize;           // size every generated point starts with
  D3DXVECTOR4 pointColor;          // unused by types 9 to 11 (built-in gradients)
  bool animated = false;           // reveal progressively and recolour each frame
  D3DXVECTOR3 viewPosition;        // eye the section looks from; not used here

  // Presets by curve type: 9, 10 and 11. Other types give the empty record.
  static CurveSettings LoadPreset(int type);
};
