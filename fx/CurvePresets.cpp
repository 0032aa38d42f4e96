/*
 * Turns a curve type into a filled settings record: the switch picks the point count and picture,
 * then the shared values follow. An unlisted type returns early with the defaults, so it asks for
 * zero points.
 */
#include "fx/CurveSettings.h"

CurveSettings CurveSettings::LoadPreset(int type) {
  CurveSettings settings;
  int count = 0;
  const wchar_t* texture = L"particletexture.jpg";
  switch (type) {
    case 9: count = 2500; break;
    case 10: count = 3000; texture = L"acid.jpg"; break;
    case 11: count = 2000; break;
    default: return settings;
  }
  settings.curveType = type;
  settings.textureName = texture;
  settings.blendMode = 1;
  settings.particleCount = count;
  settings.pointSize = D3DXVECTOR2(4.0f, 2.0f);
  settings.pointColor = D3DXVECTOR4(20.5f / 255.0f, 9.2f / 255.0f, 9.2f / 255.0f, 0.0f);
  settings.animated = true;
  settings.viewPosition = D3DXVECTOR3(0.0f, 0.0f, 10.0f);
  return settings;
}
