#include "demo/DemoGraphics.h"

#include <cstdio>
#include <new>
#include <thread>
#include <vector>

#include "base/Timer.h"
#include "demo/LoadingBar.h"
#include "demo/RenderTextureSizes.h"
#include "demo/ShaderSet.h"
#include "demo/ShowDrawVariants.h"
#include "demo/SpriteTable.h"
#include "demo/StartupFailure.h"
#include "demo/Timeline.h"
#include "fx/Sprite.h"
#include "gfx/CpuBlur.h"
#include "gfx/CpuBlurPasses.h"
#include "gfx/GraphicsDevice.h"
#include "gfx/PostMode.h"
#include "gfx/RenderStateManager.h"
#include "gfx/RenderTexture.h"
#include "gfx/ShutdownAndDelete.h"
#include "gfx/TextureCache.h"
#include "platform/crt/Heap.h"
#include "platform/crt/Rand.h"
#include "platform/crt/Time.h"
#include "platform/d3d11/D3D11DrawSkip.h"
#include "platform/d3d11/WarmUp.h"
#include "platform/d3dx/PicturePrefetch.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Keys.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Messages.h"

namespace {

// Escape, a close request or Ctrl-C (which becomes one) is waiting: the user
// wants the show to end. The messages stay queued for the main loop.
bool StopWaiting() {
  MSG message{};
  return (GetAsyncKeyState(VK_ESCAPE) & 0x8001) != 0 ||
         PeekMessageW(&message, nullptr, WM_CLOSE, WM_QUIT, PM_NOREMOVE) != FALSE;
}

// From a stop request on nothing more is drawn, so whatever runs until the
// loop takes the request costs only its CPU work.
bool StopRequested(ID3D11DeviceContext* context) {
  if (d3d11::DrawsSkipped(context)) return false;  // a seek, or already stopping
  const bool stop = StopWaiting();
  if (stop) d3d11::SetDrawsSkipped(context, true);
  return stop;
}

// Asked by the device before each draw: at most every few milliseconds, so
// that a frame of thousands of draws does not spend its time asking.
bool StopWaitingNow() {
  static DWORD lastAsked = 0;
  const DWORD now = GetTickCount();
  if (now - lastAsked < 5) return false;
  lastAsked = now;
  return StopWaiting();
}

// The sprite table's pictures, as the texture cache opens them.
std::vector<std::wstring> SpritePictureFiles() {
  std::vector<std::wstring> files{TextureFilePath(LoadingSpriteSpec().picture)};
  for (const SpriteSpec& spec : ShowSpriteSpecs())
    if (spec.picture != nullptr && spec.picture[0] != L'\0') files.push_back(TextureFilePath(spec.picture));
  return files;
}

constexpr FLOAT kOpaqueBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};
// The glow's rounds of two horizontal and two vertical blur passes.
constexpr int kBlurRounds = 16;
constexpr FLOAT kClearBlack[4] = {0.0f, 0.0f, 0.0f, 0.0f};

// The overlay pass, in drawing order.
constexpr Sprite* DemoGraphics::*kOverlayMembers[] = {
    &DemoGraphics::dirtSprite,   &DemoGraphics::introSprite1, &DemoGraphics::introSprite2,
    &DemoGraphics::partSprite,   &DemoGraphics::radialSprite, &DemoGraphics::flashSprite,
    &DemoGraphics::greetsSprite,
};

// The seven render textures in creation order (see RenderTextureSizes).
constexpr RenderTexture* DemoGraphics::*kRenderTextureMembers[kRenderTextureCount] = {
    &DemoGraphics::sceneTexture,  &DemoGraphics::sceneTexture2, &DemoGraphics::halfTexture1,
    &DemoGraphics::halfTexture2,  &DemoGraphics::glowTexture1,  &DemoGraphics::glowTexture2,
    &DemoGraphics::shadowTexture,
};

}  // namespace

bool DemoGraphics::Initialize(int width, int height, bool vsync, bool fullscreenMode, HWND windowHandle,
                              Timer* showTimer, KeyState* keyState) {
  screenWidth = width;
  screenHeight = height;
  vsyncEnabled = vsync;
  fullscreen = fullscreenMode;
  window = windowHandle;
  timer = showTimer;
  keys = keyState;
  const StartupFailure failure(window);
  // The pictures are decoded on worker threads from here on; each load below
  // takes its own when it comes (and reports its failure then).
  d3dx::PicturePrefetch pictures;
  pictures.Add(SpritePictureFiles());
  const std::jthread scenePictures = PrefetchScenePictures(pictures);

  graphicsDevice = new (std::nothrow) GraphicsDevice();
  if (graphicsDevice == nullptr) return failure.Report(L"Out of memory for the graphics device");
  if (!graphicsDevice->Initialize(vsync, width, height, fullscreen, window, 10000.0f, 1.0f)) {
    MessageBoxW(window, L"Could not initialize Direct3D", L"Error", MB_OK);
    return false;
  }
  // The show's draw variants are compiled on worker threads from here on,
  // each as soon as its shaders exist, while the rest loads.
  d3d11::ExpectDrawVariants(graphicsDevice->device, ShowDrawVariants());

  renderStates = new (std::nothrow) RenderStateManager();
  if (renderStates == nullptr) return failure.Report(L"Out of memory for the render states");
  if (!renderStates->Initialize(graphicsDevice->device, graphicsDevice->context)) {
    MessageBoxW(window, L"Could not initialize RenderStateManager", L"Error", MB_OK);
    return false;
  }

  textureCache = new (std::nothrow) TextureCache();
  if (textureCache == nullptr) return failure.Report(L"Out of memory for the texture cache");
  textureCache->device = graphicsDevice->device;

  shaders = new (std::nothrow) ShaderSet();
  if (shaders == nullptr) return failure.Report(L"Out of memory for the shaders");
  if (!shaders->Initialize(window, graphicsDevice->device, graphicsDevice->context, timer))
    return failure.Report(L"Could not create the shaders");

  // The loading picture goes on screen before the slow steps.
  if (CreateSprite(LoadingSpriteSpec()) == nullptr)
    return failure.Report(L"Could not create the loading sprite");
  ShowLoadingFrame(0.0f);

  if (!CreateRenderTextures()) return failure.Report(L"Could not create the render textures");
  if (!CreateShowSprites()) return failure.Report(L"Could not create the show's sprites");

  // The particle systems draw their starting state from this sequence; the
  // curve tracers then restart it from a fixed seed.
  crt::srand(static_cast<unsigned int>(crt::time(nullptr)));

  // The loading frames from here on draw from the sequence too (the curve
  // table of every quad); the show must go on from where it would have been.
  const unsigned int sequence = crt::RandState();
  ShowLoadingFrame(0.1f);
  crt::srand(sequence);
  if (!LoadScenes()) return failure.Report(L"Could not load the scenes");
  const unsigned int afterScenes = crt::RandState();
  ShowLoadingFrame(0.2f);
  crt::srand(afterScenes);
  if (!InitializeEffects()) return false;
  const unsigned int afterEffects = crt::RandState();
  // The rest is waiting for the code of the show's draws to be compiled.
  ShowLoadingFrame(0.3f);
  d3d11::FinishWarmUp(graphicsDevice->device, [this](int done, int total) {
    ShowLoadingFrame(0.3f + 0.7f * (total > 0 ? float(done) / float(total) : 1.0f));
  });
  crt::srand(afterEffects);
  ShutdownAndDelete(loadingTrack);
  ShutdownAndDelete(loadingFill);
  // What start-up alone needed (the compilers' working memory, the worker
  // contexts, decoded pictures) is free by now but still resident in the
  // C library's heaps.
  crt::heapmin();
  return true;
}

namespace {
// What every quad of the show draws with.
Sprite* NewSprite(Sprite*& member, const DemoGraphics& demo) {
  member = new (std::nothrow) Sprite();
  if (member == nullptr) return nullptr;
  member->device = demo.graphicsDevice->device;
  member->context = demo.graphicsDevice->context;
  member->renderStates = demo.renderStates;
  member->textureCache = demo.textureCache;
  member->timer = demo.timer;
  return member;
}
}  // namespace

Sprite* DemoGraphics::CreateSprite(const SpriteSpec& spec) {
  Sprite*& member = this->*spec.member;
  if (NewSprite(member, *this) == nullptr) return nullptr;
  Sprite& sprite = *member;
  const TargetSize size = spec.target == SpriteTarget::Quarter ? QuarterTarget(screenWidth, screenHeight)
                                                               : FullTarget(screenWidth, screenHeight);
  sprite.projection = spec.target == SpriteTarget::Quarter ? graphicsDevice->orthoQuarterMatrix
                                                           : graphicsDevice->orthoMatrix;
  sprite.screenWidth = size.width;
  sprite.screenHeight = size.height;
  if (!sprite.InitializeFullScreen(spec.picture, shaders->postProcessShader, spec.fading, spec.fadeValue,
                                   spec.shaderFlag, kSpriteColour)) {
    return nullptr;
  }
  for (const FadeKey& key : spec.fadeKeys) sprite.AddFadeKey(key.start, key.end, key.from, key.to);
  return member;
}

bool DemoGraphics::MakeLoadingBar(float progress) {
  ShutdownAndDelete(loadingFill);
  auto make = [this](Sprite*& member, const SpriteCorners& corners, const float colour[4]) {
    if (NewSprite(member, *this) == nullptr) return false;
    Sprite& bar = *member;
    bar.projection = graphicsDevice->orthoMatrix;
    bar.screenWidth = screenWidth;
    bar.screenHeight = screenHeight;
    return bar.Initialize(L"", shaders->postProcessShader, false, 0.0f, false, colour, corners);
  };
  if (loadingTrack == nullptr && !make(loadingTrack, LoadingBarTrack(), kLoadingBarTrackColour)) return false;
  return make(loadingFill, LoadingBarFill(progress), kLoadingBarFillColour);
}

void DemoGraphics::ShowLoadingFrame(float progress) {
  ID3D11DeviceContext* context = graphicsDevice->context;
  RestoreScreenTarget();
  context->ClearRenderTargetView(graphicsDevice->backBufferView, kClearBlack);
  context->ClearDepthStencilView(graphicsDevice->depthStencilView, D3D11_CLEAR_DEPTH, 1.0f, 0);
  loadingSprite->Render(ModeWord(PostMode::Plain));
  // Without the bar (no memory for it) the picture alone still shows.
  if (MakeLoadingBar(progress)) {
    loadingTrack->Render(ModeWord(PostMode::Plain));
    if (progress > 0.0f) loadingFill->Render(ModeWord(PostMode::Plain));
  } else if (!loadingBarMissing) {
    loadingBarMissing = true;
    std::fprintf(stderr, "loading bar: its sprite could not be created; the loading picture shows alone\n");
  }
  Present();
}

bool DemoGraphics::CreateRenderTextures() {
  const auto sizes = RenderTextureSizes(screenWidth, screenHeight);
  for (int i = 0; i < kRenderTextureCount; ++i) {
    RenderTexture*& member = this->*kRenderTextureMembers[i];
    member = new (std::nothrow) RenderTexture();
    if (member == nullptr) return false;
    if (!member->Initialize(graphicsDevice->device, sizes[i].width, sizes[i].height)) return false;
  }
  // Without it the glow takes the GPU passes.
  if (BlurPassesOnCpu(BlurPassDeviceFromEnvironment(), graphicsDevice->adapterDescription) && !MakeCpuBlur())
    ShutdownAndDelete(cpuBlur);
  return true;
}

bool DemoGraphics::MakeCpuBlur() {
  if (cpuBlurRefused) return false;
  cpuBlur = new (std::nothrow) CpuBlur();
  if (cpuBlur != nullptr && cpuBlur->Initialize(graphicsDevice->device, *glowTexture1, kBlurRounds,
                                                static_cast<int>(std::thread::hardware_concurrency())))
    return true;
  // The same picture comes from the GPU passes, only slower.
  std::fprintf(stderr, "glow: its blur could not be set up on the CPU; the GPU draws its passes\n");
  cpuBlurRefused = true;
  return false;
}

bool DemoGraphics::CreateShowSprites() {
  for (const SpriteSpec& spec : ShowSpriteSpecs()) {
    if (CreateSprite(spec) == nullptr) return false;
  }
  return true;
}

void DemoGraphics::Present() {
  graphicsDevice->swapChain->Present(graphicsDevice->vsyncEnabled ? 1 : 0, 0);
}

void DemoGraphics::RestoreScreenTarget() {
  ID3D11DeviceContext* context = graphicsDevice->context;
  context->RSSetViewports(1, &graphicsDevice->viewport);
  ID3D11RenderTargetView* views[1] = {graphicsDevice->backBufferView};
  context->OMSetRenderTargets(1, views, graphicsDevice->depthStencilView);
}

void DemoGraphics::BlurComposite() {
  ID3D11DeviceContext* context = graphicsDevice->context;
  ID3D11DepthStencilView* depth = graphicsDevice->depthStencilView;
  auto pass = [&](RenderTexture* target, RenderTexture* source, PostMode mode) {
    target->Bind(context, depth);
    target->Clear(context, depth, kOpaqueBlack);
    glowDownSprite->texture = source->shaderResourceView;
    glowDownSprite->textured = true;
    glowDownSprite->Render(ModeWord(mode));
  };

  // Down to a quarter, then 64 ping-pong passes that end in glowTexture1.
  pass(glowTexture1, sceneTexture, PostMode::Downsample);
  // While draws are skipped (a seek) no pass would draw: nothing to compute.
  // The pass above waits for the driver to draw the scene; a quit asked
  // meanwhile skips the blur's read-back and filters.
  const bool skipped = StopRequested(context) || d3d11::DrawsSkipped(context);
  bool onCpu = BlurPassesOnCpu(BlurPassDeviceFromEnvironment(), graphicsDevice->adapterDescription);
  // Made at set-up on software GL; when forced elsewhere, at its first use.
  if (onCpu && cpuBlur == nullptr && !MakeCpuBlur()) ShutdownAndDelete(cpuBlur);
  onCpu = onCpu && cpuBlur != nullptr && (skipped || cpuBlur->Run(context, *glowTexture1));
  if (onCpu) {
    // The skipped quads' draws from the shared random sequence, in order.
    for (int i = 0; i < kBlurRounds * 4; ++i) {
      const PostMode blur = i % 4 < 2 ? PostMode::BlurHorizontal : PostMode::BlurVertical;
      shaders->postProcessShader->SkipDraw(glowDownSprite->MakeRecord(ModeWord(blur)));
    }
    glowDownSprite->texture = glowTexture2->shaderResourceView;
    glowDownSprite->textured = true;
  } else {
    for (int i = 0; i < kBlurRounds; ++i) {
      pass(glowTexture2, glowTexture1, PostMode::BlurHorizontal);
      pass(glowTexture1, glowTexture2, PostMode::BlurHorizontal);
      pass(glowTexture2, glowTexture1, PostMode::BlurVertical);
      pass(glowTexture1, glowTexture2, PostMode::BlurVertical);
    }
  }

  RestoreScreenTarget();
  compositeSprite->texture = sceneTexture->shaderResourceView;
  compositeSprite->textured = true;
  // The sharp picture and the glow over it in one pass over the screen; the
  // copy's draw numbers are drawn all the same, before the glow's.
  shaders->postProcessShader->SkipDraw(compositeSprite->MakeRecord(ModeWord(PostMode::Plain)));
  glowBlendSprite->texture = glowTexture1->shaderResourceView;
  glowBlendSprite->textured = true;
  glowBlendSprite->RenderOver(ModeWord(PostMode::Plain), sceneTexture->shaderResourceView);
}

void DemoGraphics::DrawOverlays() {
  for (Sprite* DemoGraphics::*member : kOverlayMembers) {
    Sprite* sprite = this->*member;
    // Visible, or else fading by a key: UpdateFade only runs when not visible.
    if (sprite->IsDue()) sprite->Render(ModeWord(PostMode::Plain));
  }
}

void DemoGraphics::RunSection(int section) {
  switch (section) {
    case 1: RenderSection1(); break;
    case 2: RenderSection2(); break;
    case 3: RenderSection3(); break;
    case 4: RenderSection4(); break;
    case 5: RenderSection5(); break;
    case 6: RenderSection6(); break;
    default: break;
  }
}

bool DemoGraphics::Frame() {
  ++frameCount;
  ID3D11DeviceContext* context = graphicsDevice->context;
  // Each step may take long on software GL; a frame nobody will see is not
  // finished. The loop then takes the request as usual.
  // Between the steps below, and before every draw inside them.
  d3d11::SetDrawPoll(context, StopWaitingNow);
  if (StopRequested(context)) return true;
  context->ClearRenderTargetView(graphicsDevice->backBufferView, kClearBlack);
  context->ClearDepthStencilView(graphicsDevice->depthStencilView, D3D11_CLEAR_DEPTH, 1.0f, 0);

  const std::int64_t t = timer->elapsedMs;
  const TimelineStep step =
      StepTimeline(t, {&enteredSection1, &enteredSection2, &enteredSection3, &enteredSection4, &enteredSection6});
  if (step.showOver) {
    // The last frame shown is the cleared one.
    Present();
    return false;
  }
  if (step.restartScene >= 0) EnterSceneSection(step.restartScene, step.cameraIndex);
  RunSection(step.section);
  if (StopRequested(context)) return true;
  DrawOverlays();
  if (StopRequested(context)) return true;
  Present();
  return true;
}

void DemoGraphics::Shutdown() {
  ShutdownEffects();
  ShutdownScenes();
  for (Sprite* DemoGraphics::*member : ShowSpriteReleaseOrder()) ShutdownAndDelete(this->*member);
  ShutdownAndDelete(cpuBlur);
  for (int i = kRenderTextureCount - 1; i >= 0; --i) ShutdownAndDelete(this->*kRenderTextureMembers[i]);
  ShutdownAndDelete(loadingFill);
  ShutdownAndDelete(loadingTrack);
  ShutdownAndDelete(loadingSprite);
  ShutdownAndDelete(shaders);
  ShutdownAndDelete(textureCache);
  ShutdownAndDelete(renderStates);
  ShutdownAndDelete(graphicsDevice);
}
