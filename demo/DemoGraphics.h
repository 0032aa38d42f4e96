// The one object that owns every rendering resource of the show and plays its
// timeline, one frame per call. Set-up, teardown and the frame are here and in
// DemoGraphics.cpp; the scenes' and the effects' parts of set-up and teardown
// live in DemoScenes.cpp and DemoEffects.cpp, each section in SectionN.cpp.
#pragma once

#include <cstdint>
#include <thread>

#include "demo/Timeline.h"
#include "platform/win32/WinTypes.h"

class Timer;
struct KeyState;
class GraphicsDevice;
class RenderStateManager;
class TextureCache;
class ShaderSet;
class Sprite;
class RenderTexture;
class CpuBlur;
class SceneLibrary;
class PolyMesh;
class PolyMeshLoader;
class InstanceField;
class ParticleSystem;
class CurveTracer;
class LineObject;
struct SpriteSpec;
namespace d3dx {
class PicturePrefetch;
}

class DemoGraphics {
 public:
  bool Initialize(int screenWidth, int screenHeight, bool vsync, bool fullscreen, HWND window, Timer* timer,
                  KeyState* keys);
  // Renders one frame; false once the show is over.
  bool Frame();
  // Releases everything that exists, in the reverse order of creation; safe
  // after a failed or partial Initialize.
  void Shutdown();

  // The show's picture with its glow: sceneTexture drawn to the back buffer
  // with a 64-pass blurred quarter-size copy blended over it.
  void BlurComposite();

  // Presents the loading picture with the progress bar at `progress` (0..1);
  // Initialize calls it while it loads.
  void ShowLoadingFrame(float progress);

  // The last moment of the show that is still a frame.
  static constexpr std::int64_t kShowEndMs = kShowLastFrameMs;

  // Frames rendered since start-up (the capture tool reports it; tests see
  // from it whether a pass of the main loop drew).
  std::uint64_t frameCount = 0;

  // First-entry flags of the sections (section 5 has none); never reset.
  bool enteredSection4 = false;
  bool enteredSection6 = false;
  bool enteredSection1 = false;
  bool enteredSection3 = false;
  bool enteredSection2 = false;
  // Post-process mode of the final copy of sections 3 to 6; kept between frames.
  std::int32_t compositeMode = 0;
  std::int32_t screenWidth = 0;
  std::int32_t screenHeight = 0;
  bool vsyncEnabled = false;
  bool fullscreen = false;
  HWND window = nullptr;
  Timer* timer = nullptr;
  KeyState* keys = nullptr;

  GraphicsDevice* graphicsDevice = nullptr;
  RenderStateManager* renderStates = nullptr;
  TextureCache* textureCache = nullptr;
  ShaderSet* shaders = nullptr;
  Sprite* loadingSprite = nullptr;
  Sprite* loadingTrack = nullptr;  // the progress bar, while loading
  Sprite* loadingFill = nullptr;
  bool loadingBarMissing = false;  // said once, when the bar first could not be made
  RenderTexture* sceneTexture = nullptr;
  RenderTexture* sceneTexture2 = nullptr;
  RenderTexture* halfTexture1 = nullptr;
  RenderTexture* halfTexture2 = nullptr;
  RenderTexture* glowTexture1 = nullptr;
  RenderTexture* glowTexture2 = nullptr;
  RenderTexture* shadowTexture = nullptr;
  CpuBlur* cpuBlur = nullptr;  // the glow's passes on software GL; made with the render textures
  bool cpuBlurRefused = false;  // could not be made: the passes run on the GPU, said once
  Sprite* compositeSprite = nullptr;
  Sprite* glowBlendSprite = nullptr;
  Sprite* glowDownSprite = nullptr;
  Sprite* backgroundSprite = nullptr;
  Sprite* radialSprite = nullptr;
  Sprite* introSprite1 = nullptr;
  Sprite* introSprite2 = nullptr;
  Sprite* dirtSprite = nullptr;
  Sprite* greetsSprite = nullptr;
  Sprite* partSprite = nullptr;
  Sprite* flashSprite = nullptr;
  SceneLibrary* sceneLibrary = nullptr;
  PolyMesh* mengerMesh = nullptr;
  PolyMeshLoader* meshLoader = nullptr;
  InstanceField* mengerSwarm = nullptr;
  ParticleSystem* boxParticles = nullptr;
  ParticleSystem* beeParticles = nullptr;
  CurveTracer* tracer9 = nullptr;
  CurveTracer* tracer10 = nullptr;
  CurveTracer* tracer11 = nullptr;
  LineObject* boxLines = nullptr;

  // The sections' own state: tumble angles that grow only while they run.
  float swarmAngle = 0.0f;
  float tracerAngle = 0.0f;
  float boxAngle = 0.0f;

 private:
  // Set-up steps, in order (DemoGraphics.cpp).
  bool CreateRenderTextures();
  bool MakeCpuBlur();
  bool CreateShowSprites();
  // Creates the sprite of a table entry into the member it names; null on
  // failure (the member keeps what was made, for the teardown).
  Sprite* CreateSprite(const SpriteSpec& spec);
  bool MakeLoadingBar(float progress);
  void Present();
  // Back buffer, full viewport and the shared depth view, after drawing into
  // render textures.
  void RestoreScreenTarget();
  void DrawOverlays();
  void RunSection(int section);

  // Scenes (DemoScenes.cpp): loads the five scenes into sceneLibrary; restarts
  // a scene's clock and sets its camera at a section's first entry; releases
  // the library with its scenes.
  bool LoadScenes();
  // Reads the scene files on a thread of its own and queues their pictures.
  static std::jthread PrefetchScenePictures(d3dx::PicturePrefetch& pictures);
  void EnterSceneSection(int sceneIndex, int cameraIndex);
  void ShutdownScenes();

  // Mesh and effects (DemoEffects.cpp): the swarm, the particle systems, the
  // curve tracers and the box outline; and their release, first in Shutdown.
  bool InitializeEffects();
  void ShutdownEffects();

  // The six sections (SectionN.cpp), called by Frame inside their ranges.
  void RenderSection1();
  void RenderSection2();
  void RenderSection3();
  void RenderSection4();
  void RenderSection5();
  void RenderSection6();
};
