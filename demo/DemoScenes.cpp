// The scenes' part of DemoGraphics: the five scenes of the show loaded into
// the scene library at set-up (alien, balls, jupiter, blob, greeble, in this
// order, so the sections address them by index), the clock restart and first
// camera at a section's first entry, and the release of the library.
#include <iterator>
#include <new>
#include <vector>

#include "demo/DemoGraphics.h"
#include "demo/ShaderSet.h"
#include "demo/ShowScenes.h"
#include "gfx/GraphicsDevice.h"
#include "gfx/ShutdownAndDelete.h"
#include "gfx/TextureCache.h"
#include "platform/d3dx/PicturePrefetch.h"
#include "scene/SceneLibrary.h"
#include "scene/SceneTextures.h"

namespace {

// Load order fixes the library indices the timeline and sections use: the
// scenes in the order of their names.
struct SceneFile {
  ShowSceneId id;
  const wchar_t* name;
};
constexpr SceneFile kSceneFiles[] = {{ShowSceneId::Alien, L"alien.c4e"},
                                     {ShowSceneId::Balls, L"balls.c4e"},
                                     {ShowSceneId::Jupiter, L"jupiter.c4e"},
                                     {ShowSceneId::Blob, L"blob.c4e"},
                                     {ShowSceneId::Greeble, L"greeble.c4e"}};
constexpr bool InLoadOrder() {
  for (size_t i = 0; i < std::size(kSceneFiles); ++i)
    if (SceneIndex(kSceneFiles[i].id) != static_cast<int>(i)) return false;
  return static_cast<int>(std::size(kSceneFiles)) == kShowSceneCount;
}
static_assert(InLoadOrder(), "every show scene once, at its own index");
// Which scenes get scene shader builds of their own, and with the first
// light's shadows or without, as their sections draw them: the balls (section
// 6), jupiter (section 1), the greeble (section 2) and the shadowed blob
// (section 3), where the builds halve the scene's cost on a software GL. The
// alien is a small part of section 4's frames and keeps the run-time shader:
// each build costs the start-up a compile and the warm-up a code generation.
enum class SceneBuilds { None, Plain, Shadowed };
constexpr SceneBuilds kSceneBuilds[] = {SceneBuilds::None, SceneBuilds::Plain, SceneBuilds::Plain,
                                        SceneBuilds::Shadowed, SceneBuilds::Plain};
static_assert(std::size(kSceneBuilds) == std::size(kSceneFiles));

}  // namespace

std::jthread DemoGraphics::PrefetchScenePictures(d3dx::PicturePrefetch& pictures) {
  return std::jthread([&pictures](std::stop_token stop) {
    for (const SceneFile& scene : kSceneFiles) {
      if (stop.stop_requested()) return;
      std::vector<std::wstring> files;
      for (const std::wstring& name : SceneTextureNames(scene.name)) files.push_back(TextureFilePath(name));
      pictures.Add(files);
    }
  });
}

bool DemoGraphics::LoadScenes() {
  sceneLibrary = new (std::nothrow) SceneLibrary();
  if (sceneLibrary == nullptr) return false;
  sceneLibrary->device = graphicsDevice->device;
  sceneLibrary->context = graphicsDevice->context;
  sceneLibrary->textureCache = textureCache;
  sceneLibrary->window = window;
  std::vector<SceneVariantRequest> builds;
  for (size_t i = 0; i < std::size(kSceneFiles); ++i) {
    // The loader has shown its messages when it refuses a file.
    if (!sceneLibrary->Load(kSceneFiles[i].name)) return false;
    Scene& scene = *sceneLibrary->scenes.back();
    if (kSceneBuilds[i] != SceneBuilds::None) builds.push_back({&scene, kSceneBuilds[i] == SceneBuilds::Shadowed});
    scene.timer = timer;
    scene.RestartClock();
    scene.cameraIndex = 0;
  }
  // All the scenes' builds at once, so that their compiles overlap.
  return shaders->sceneShader->PrepareVariants(builds.data(), static_cast<int>(builds.size()));
}

void DemoGraphics::EnterSceneSection(int sceneIndex, int cameraIndex) {
  if (sceneLibrary == nullptr || sceneIndex < 0 ||
      static_cast<size_t>(sceneIndex) >= sceneLibrary->scenes.size()) {
    return;
  }
  Scene& scene = *sceneLibrary->scenes[static_cast<size_t>(sceneIndex)];
  // The restart moves the camera on by one; the section's first camera
  // overrides that.
  scene.RestartClock();
  scene.cameraIndex = cameraIndex;
}

void DemoGraphics::ShutdownScenes() { ShutdownAndDelete(sceneLibrary); }
