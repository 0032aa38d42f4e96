// Registers the scenes family with the generator: every c4e scene and the
// c4o mesh, written into the output folder.
#include <cstdio>
#include <filesystem>

#include "tools/assetgen/Registry.h"
#include "tools/assetgen/scenes/Scenes.h"

namespace assetgen::scenes {
namespace {

bool Generate(const std::string& outDir) {
  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  for (const SceneRecipe& recipe : SceneRecipes()) {
    const c4e::SceneDocument doc = recipe.build();
    std::string error;
    const std::string path = (std::filesystem::path(outDir) / recipe.fileName).string();
    // Written under a temporary name and renamed, so a failed run never
    // leaves half a scene for the show.
    const std::string temporary = path + ".part";
    if (!c4e::WriteC4eFile(temporary, doc, &error)) {
      std::fprintf(stderr, "scenes: %s: %s\n", recipe.fileName, error.c_str());
      return false;
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
      std::fprintf(stderr, "scenes: cannot write %s: %s\n", path.c_str(), ec.message().c_str());
      return false;
    }
    std::size_t faces = 0;
    for (const auto& o : doc.polyobjects) faces += o.faces.size();
    std::printf("scenes: %s, %zu triangles\n", recipe.fileName, faces);
  }
  const std::string path = (std::filesystem::path(outDir) / kMengerFile).string();
  std::string error;
  if (!c4o::WriteC4oFile(path + ".part", BuildMengerL1(), &error)) {
    std::fprintf(stderr, "scenes: %s: %s\n", kMengerFile, error.c_str());
    return false;
  }
  std::filesystem::rename(path + ".part", path, ec);
  if (ec) {
    std::fprintf(stderr, "scenes: cannot write %s: %s\n", path.c_str(), ec.message().c_str());
    return false;
  }
  return true;
}

[[maybe_unused]] const bool registered = RegisterFamily({"scenes", Generate, nullptr});

}  // namespace
}  // namespace assetgen::scenes
