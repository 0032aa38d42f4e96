// The load-time steps that follow reading a c4e file: material links, the
// transparent-last order, and the scene's duration.
#include <algorithm>

#include "anim/InterpolationMode.h"
#include "scene/Scene.h"

PolyObject* Scene::FindPolyObject(std::uint64_t uid) const {
  for (const auto& object : polyobjects)
    if (object->uid == uid) return object.get();
  return nullptr;
}

void Scene::LinkMaterials() {
  for (auto& object : polyobjects) {
    object->material = nullptr;
    for (auto& material : materials) {
      if (material->name == object->materialName) {
        object->material = material.get();
        break;
      }
    }
  }
}

void Scene::SortTransparentLast() {
  // Geometry with a transparent material goes after all other geometry, so it
  // is drawn over what is behind it. A plain (not stable) sort: the order
  // inside each group is not kept, and null objects may land anywhere.
  const auto drawnLate = [](const std::unique_ptr<PolyObject>& object) {
    return !object->isNull && object->material != nullptr && object->material->isTransparent;
  };
  std::sort(polyobjects.begin(), polyobjects.end(),
            [&](const auto& a, const auto& b) { return !drawnLate(a) && drawnLate(b); });
}

void Scene::ComputeDuration() {
  // The last key in list order (not the largest) of every track and vertex
  // animation; the scene loops at the latest of them.
  std::int64_t latest = 0;
  const auto consider = [&latest](std::int32_t time) { latest = std::max(latest, KeyTimeForComparison(time)); };
  const auto considerTrack = [&](const SceneObject& object) {
    if (object.hasTrack && object.track && !object.track->keys.empty()) consider(object.track->keys.back().time);
  };
  for (const auto& object : polyobjects) {
    considerTrack(*object);
    if (object->hasVertexAnimation && !object->vertexKeys.empty()) consider(object->vertexKeys.back().time);
  }
  for (const auto& camera : cameras) considerTrack(*camera);
  for (const auto& light : lights) considerTrack(*light);
  duration = latest;
}
