// The matrices of a scene object from its position, rotation and scale.
#pragma once

#include "platform/d3dx/D3DXMath.h"

struct ObjectMatrices {
  D3DXMATRIX scaleMatrix;
  D3DXMATRIX rotationMatrix;
  D3DXMATRIX translationMatrix;
  D3DXMATRIX worldMatrix;
};

// world = scale x rotation x translation x parent (row vectors). The rotation
// is the yaw/pitch/roll quaternion of the negated angles: yaw = -rotation.x,
// pitch = -rotation.y, roll = -rotation.z, so roll about z applies first, then
// pitch about x, then yaw about y.
void BuildObjectMatrices(const D3DXVECTOR3& position, const D3DXVECTOR3& rotation, const D3DXVECTOR3& scale,
                         const D3DXMATRIX& parent, ObjectMatrices& out);
