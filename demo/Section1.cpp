// Section 1, from the first millisecond to the drop: the jupiter scene over the red Milky Way, cut on the bar,
// through the glow.
#include "base/Timer.h"
#include "demo/DemoGraphics.h"
#include "demo/SectionSchedules.h"
#include "demo/SectionSteps.h"
#include "fx/Sprite.h"
#include "gfx/GraphicsDevice.h"
#include "gfx/PostMode.h"
#include "gfx/RenderTexture.h"
#include "scene/Scene.h"

void DemoGraphics::RenderSection1() {
  Scene& jupiter = ShowScene(*this, ShowSceneId::Jupiter);
  const int camera = JupiterCameraAt(timer->elapsedMs);
  if (camera != kUnchanged) jupiter.cameraIndex = camera;

  // The background is a full-target opaque quad: it leaves nothing of a colour
  // clear to see.
  BindForCover(graphicsDevice->context, graphicsDevice->depthStencilView, *sceneTexture);
  backgroundSprite->Render(ModeWord(PostMode::Plain));

  // A clock wrap inside Update moves the camera on for this one frame; the
  // schedule above takes it back next frame.
  jupiter.Update();
  DrawScene(*this, jupiter, false, false);

  RestoreScreenTarget();
  BlurComposite();
}
