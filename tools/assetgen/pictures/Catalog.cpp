// The list of recipes and the parallel run over them.
#include <atomic>
#include <thread>

#include "tools/assetgen/pictures/Picture.h"
#include "tools/assetgen/pictures/Recipes.h"

namespace assetgen::pictures {

const std::vector<Recipe>& AllRecipes() {
  // The slowest first, so that the parallel run ends evenly.
  static const std::vector<Recipe> recipes = {
      DrawSpaceEnvironment,
      DrawMilkyRed,
      DrawStudioEnvironment,
      DrawStageEnvironment,
      DrawGalaxyBackdrop,
      DrawLoadingScreen,
      DrawIntroTitles,
      DrawPartTitle,
      DrawGreetings,
      DrawDirtOverlay,
      DrawRadialBurst,
      DrawParticleGlow,
      DrawFireParticle,
      DrawGasGiant,
      DrawPlanetRing,
      DrawMoonRock,
      DrawFloor,
      DrawMetalPanels,
      DrawMetalPlate,
      DrawBlobSkin,
      DrawAlienSkin,
      DrawAlienMembrane,
      DrawPlasmaGlow,
      DrawAtariBee,
      DrawAcidSmiley,
      DrawAppIcon,
  };
  return recipes;
}

// Four threads share the recipes, so `each` must cope with concurrent calls and with recipes
// finishing out of order; one recipe's files arrive in sequence. A false result is remembered but
// stops nothing: the remaining files are still drawn and passed on.
bool DrawAll(const std::function<bool(size_t recipe, PictureFile& file)>& each) {
  const auto& recipes = AllRecipes();
  std::atomic<size_t> next{0};
  std::atomic<bool> ok{true};
  auto work = [&] {
    // The atomic increment gives each index to exactly one worker, which leaves once its index
    // passes the end.
    for (size_t i = next++; i < recipes.size(); i = next++) {
      std::vector<PictureFile> files = recipes[i]();
      for (PictureFile& f : files)
        if (!each(i, f)) ok = false;
    }
  };
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread is the fourth worker.
  for (int t = 1; t < 4; ++t) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
  return ok;
}

}  // namespace assetgen::pictures
