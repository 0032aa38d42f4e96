// A camera: it looks from its position at a point (its target object's
// position when it belongs to a scene); its rotation only rolls the picture.
// Sections also make one on the stack as a free look-at camera.
#pragma once

#include "scene/SceneObject.h"

struct SceneCamera : SceneObject {
  D3DXMATRIX view = IdentityMatrix();

  // view = look-at from position towards (x, y, z), up from the rotation.
  void LookAt(float x, float y, float z);
};
