/*
 * Turns eye and target points into view matrices and unit directions; the view leans on
 * CameraUpVector for its roll.
 */
#include "anim/CameraAim.h"

D3DXVECTOR3 CameraUpVector(const D3DXMATRIX& rotationMatrix) {
  const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
  D3DXVECTOR3 out;
  // A point carries w = 1, so any translation in the matrix would shift the up vector.
  D3DXVec3TransformCoord(&out, &up, &rotationMatrix);
  return out;
}

D3DXMATRIX CameraLookAtView(const D3DXVECTOR3& eye, const D3DXVECTOR3& at, const D3DXMATRIX& rotationMatrix) {
  const D3DXVECTOR3 up = CameraUpVector(rotationMatrix);
  D3DXMATRIX view;
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  return view;
}

D3DXVECTOR3 AimDirection(const D3DXVECTOR3& from, const D3DXVECTOR3& to) {
  D3DXVECTOR3 direction = to - from;
  D3DXVec3Normalize(&direction, &direction);
  return direction;
}
