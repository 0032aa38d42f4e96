// Section 1, 0 < t < 14170 ms: the jupiter scene over the red Milky Way, cut on the bar, through the glow.
#include "app/Timer.h"
#include "demo/DemoGraphics.h"
#include "demo/SectionSchedules.h"
#include "demo/SectionSteps.h"
#include "fx/Sprite.h"
#include "gfx/GraphicsDevice.h"
#include "gfx/RenderTexture.h"
#include "scene/Scene.h"

namespace {
constexpr int kJupiterScene = 2;
}  // namespace

void DemoGraphics::RenderSection1() {
  Scene& jupiter = ShowScene(*this, kJupiterScene);
  const int camera = JupiterCameraAt(timer->elapsedMs);
  if (camera != kUnchanged) jupiter.cameraIndex = camera;

  BindCleared(graphicsDevice->context, graphicsDevice->depthStencilView, *sceneTexture);
  backgroundSprite->Render(0);

  // A clock wrap inside Update moves the camera on for this one frame; the
  // schedule above takes it back next frame.
  jupiter.Update();
  DrawScene(*this, jupiter, false, false);

  RestoreScreenTarget();
  BlurComposite();
}
