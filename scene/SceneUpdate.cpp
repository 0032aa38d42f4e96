// Playback of a scene: one Update per frame moves every object to the scene
// clock's time.
#include "anim/CameraAim.h"
#include "scene/Scene.h"

void Scene::RestartClock() { RestartClockWith(static_cast<std::int32_t>(cameras.size())); }

void Scene::Update() {
  const std::int64_t t = AdvanceClock(static_cast<std::int32_t>(cameras.size()));

  // A child listed before its parent reads the parent's matrix of the
  // previous frame.
  for (auto& object : polyobjects) {
    object->UpdateVertexAnimation(t);
    object->ApplyTrack(t);
    const PolyObject* parent = object->parentUid != 0 ? FindPolyObject(object->parentUid) : nullptr;
    object->UpdateTransform(parent ? parent->worldMatrix : IdentityMatrix());
  }

  // Lights aim at their target's own position field: parents are ignored.
  for (auto& light : lights) {
    light->ApplyTrack(t);
    light->UpdateTransform(IdentityMatrix());
    if (const PolyObject* target = FindPolyObject(light->targetUid))
      light->direction = AimDirection(light->position, target->position);
  }

  // Only the active camera moves; the others keep their last state.
  if (cameraIndex < 0 || static_cast<std::size_t>(cameraIndex) >= cameras.size()) return;
  SceneCamera& camera = *cameras[static_cast<std::size_t>(cameraIndex)];
  camera.ApplyTrack(t);
  camera.UpdateTransform(IdentityMatrix());
  if (const PolyObject* target = FindPolyObject(camera.targetUid))
    camera.view = CameraLookAtView(camera.position, target->position, camera.rotationMatrix);
}
