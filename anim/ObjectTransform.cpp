/*
 * Rebuilds all four matrices of an object from its current values and its parent's matrix.
 */
#include "anim/ObjectTransform.h"

void BuildObjectMatrices(const D3DXVECTOR3& position, const D3DXVECTOR3& rotation, const D3DXVECTOR3& scale,
                         const D3DXMATRIX& parent, ObjectMatrices& out) {
  D3DXMatrixScaling(&out.scaleMatrix, scale.x, scale.y, scale.z);
  D3DXQUATERNION q;
  D3DXQuaternionRotationYawPitchRoll(&q, -rotation.x, -rotation.y, -rotation.z);
  D3DXMatrixRotationQuaternion(&out.rotationMatrix, &q);
  D3DXMatrixTranslation(&out.translationMatrix, position.x, position.y, position.z);
  // The leftmost factor acts first, so scaling follows the object's own axes, before the rotation
  // turns them.
  out.worldMatrix = out.scaleMatrix * out.rotationMatrix * out.translationMatrix * parent;
}
