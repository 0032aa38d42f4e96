// The show's five scenes by name. Their order is the load order, so each
// name's value is the scene's index in the scene library, by which the
// timeline restarts a scene and the sections draw it.
#pragma once

enum class ShowSceneId : int { Alien, Balls, Jupiter, Blob, Greeble };
constexpr int kShowSceneCount = 5;

constexpr int SceneIndex(ShowSceneId id) { return static_cast<int>(id); }
