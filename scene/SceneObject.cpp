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
  // A track without keys has nothing to say: the object keeps the transform
  // of its record instead of taking the track's zero values (scale 0 would
  // make it vanish).
  if (!hasTrack || !track || track->keys.empty()) return;
  track->Evaluate(t);
  position = track->position;
  rotation = track->rotation;
  scale = track->scale;
}
