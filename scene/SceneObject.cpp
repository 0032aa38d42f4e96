#include "scene/SceneObject.h"

#include "anim/ObjectTransform.h"

void SceneObject::UpdateTransform(const D3DXMATRIX& parent) {
  ObjectMatrices m;
  BuildObjectMatrices(position, rotation, scale, parent, m);
  scaleMatrix = m.scaleMatrix;
  rotationMatrix = m.rotationMatrix;
  translationMatrix = m.translationMatrix;
  worldMatrix = m.worldMatrix;
}

void SceneObject::ApplyTrack(std::int64_t t) {
  if (!hasTrack || !track) return;
  track->Evaluate(t);
  position = track->position;
  rotation = track->rotation;
  scale = track->scale;
}
