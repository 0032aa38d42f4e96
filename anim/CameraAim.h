// Cameras and lights aim at points. A camera's rotation only rolls the picture
// about the viewing axis, through the up vector; where it looks is decided by
// the point alone.
#pragma once

#include "platform/d3dx/D3DXMath.h"

// (0, 1, 0) transformed as a point by the camera's rotation matrix.
D3DXVECTOR3 CameraUpVector(const D3DXMATRIX& rotationMatrix);

// Left-handed look-at view from `eye` towards `at` with the camera's up vector.
D3DXMATRIX CameraLookAtView(const D3DXVECTOR3& eye, const D3DXVECTOR3& at, const D3DXMATRIX& rotationMatrix);

// Unit vector from `from` towards `to`; zero when the two points coincide.
D3DXVECTOR3 AimDirection(const D3DXVECTOR3& from, const D3DXVECTOR3& to);
