// The scenes' part of DemoGraphics: the five scenes of the show loaded into
// the scene library at set-up (alien, balls, jupiter, blob, greeble, in this
// order, so the sections address them by index), the clock restart and first
// camera at a section's first entry, and the release of the library.
#include <iterator>
#include <new>

#include "demo/DemoGraphics.h"
#include "demo/ShowScenes.h"
#include "gfx/GraphicsDevice.h"
#include "gfx/ShaderSet.h"
#include "scene/SceneLibrary.h"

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
// 6), jupiter (section 1) and the shadowed blob (section 3), where the builds
// halve the scene's cost. The alien and the greeble scenes are a small part
// of their sections' frames and keep the run-time shader, which saves the
// start-up the compiler would spend on their builds.
enum class SceneBuilds { None, Plain, Shadowed };
constexpr SceneBuilds kSceneBuilds[] = {SceneBuilds::None, SceneBuilds::Plain, SceneBuilds::Plain,
                                        SceneBuilds::Shadowed, SceneBuilds::None};
static_assert(std::size(kSceneBuilds) == std::size(kSceneFiles));

}  // namespace

bool DemoGraphics::LoadScenes() {
  sceneLibrary = new (std::nothrow) SceneLibrary();
  if (sceneLibrary == nullptr) return false;
  sceneLibrary->device = graphicsDevice->device;
  sceneLibrary->context = graphicsDevice->context;
  sceneLibrary->textureCache = textureCache;
  sceneLibrary->window = window;
  for (size_t i = 0; i < std::size(kSceneFiles); ++i) {
    // The loader has shown its messages when it refuses a file.
    if (!sceneLibrary->Load(kSceneFiles[i].name)) return false;
    Scene& scene = *sceneLibrary->scenes.back();
    if (kSceneBuilds[i] != SceneBuilds::None &&
        !shaders->sceneShader->PrepareVariants(scene, kSceneBuilds[i] == SceneBuilds::Shadowed))
      return false;
    scene.timer = timer;
    scene.RestartClock();
    scene.cameraIndex = 0;
  }
  return true;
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

void DemoGraphics::ShutdownScenes() {
  if (sceneLibrary == nullptr) return;
  sceneLibrary->Shutdown();
  delete sceneLibrary;
  sceneLibrary = nullptr;
}
