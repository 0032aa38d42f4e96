// The show's five scenes and the swarm's mesh, each built in code. Builders
// are pure functions: the same document, byte for byte, on every run.
#pragma once

#include <string>
#include <vector>

#include "scene/C4eDocument.h"
#include "scene/C4eWriter.h"

namespace assetgen::scenes {

c4e::SceneDocument BuildJupiter();  // section 1: gas giant, ring, three moons, seven cameras
c4e::SceneDocument BuildGreeble();  // section 2: megastructure and trench runs
c4e::SceneDocument BuildBlob();     // section 3: morphing blob over a floor, shadowed
c4e::SceneDocument BuildAlien();    // section 4: floating organism over the tracers
c4e::SceneDocument BuildBalls();    // section 6: chrome, glass and glowing spheres
c4o::MeshDocument BuildMengerL1();  // section 2's swarm: a level-1 Menger sponge

struct SceneRecipe {
  const char* fileName;  // inside data/
  c4e::SceneDocument (*build)();
};

// In the show's load order (alien, balls, jupiter, blob, greeble).
const std::vector<SceneRecipe>& SceneRecipes();
inline constexpr const char* kMengerFile = "mengerL1.c4o";

}  // namespace assetgen::scenes
