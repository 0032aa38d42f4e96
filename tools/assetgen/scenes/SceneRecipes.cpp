/*
 * Pairs each scene file name with its builder in one static table, filled on the first call and
 * returned by reference.
 */
#include "tools/assetgen/scenes/Scenes.h"

namespace assetgen::scenes {

const std::vector<SceneRecipe>& SceneRecipes() {
  static const std::vector<SceneRecipe> recipes = {
      {"alien.c4e", BuildAlien},   {"balls.c4e", BuildBalls},     {"jupiter.c4e", BuildJupiter},
      {"blob.c4e", BuildBlob},     {"greeble.c4e", BuildGreeble},
  };
  return recipes;
}

}  // namespace assetgen::scenes
