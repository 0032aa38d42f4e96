/*
 * Rebuilds the camera's view matrix, reading rotationMatrix as it stands, so UpdateTransform must
 * run first after a rotation change.
 */
#include "scene/SceneCamera.h"

#include "anim/CameraAim.h"

void SceneCamera::LookAt(float x, float y, float z) {
  view = CameraLookAtView(position, D3DXVECTOR3(x, y, z), rotationMatrix);
}
