// Section 4, from the break to the drive: the three curve tracers, the alien scene from the acid drop.
#include "base/Timer.h"
#include "demo/DemoGraphics.h"
#include "demo/SectionSchedules.h"
#include "demo/SectionSteps.h"
#include "fx/CurveTracer.h"
#include "fx/Sprite.h"
#include "gfx/GraphicsDevice.h"
#include "gfx/RenderTexture.h"
#include "scene/Scene.h"

void DemoGraphics::RenderSection4() {
  ID3D11DeviceContext* context = graphicsDevice->context;
  ID3D11DepthStencilView* depth = graphicsDevice->depthStencilView;
  const std::int64_t t = timer->elapsedMs;
  const TracerPhase phase = TracerPhaseAt(t);

  BindCleared(context, depth, *sceneTexture);
  tracerAngle = AdvanceTumble(tracerAngle, timer->frameDeltaMs);
  const D3DXMATRIX world = TumbleMatrix(graphicsDevice->worldMatrix, tracerAngle);

  CurveTracer* tracer = phase.tracer == 11 ? tracer11 : phase.tracer == 10 ? tracer10
                        : phase.tracer == 9 ? tracer9 : nullptr;
  if (tracer != nullptr) {
    compositeMode = phase.firstCopyMode;
    D3DXVECTOR3 eye = tracer->settings.viewPosition;
    if (phase.eyeSwings) eye = D3DXVECTOR3(0.0f, 0.0f, eye.z + 2.0f * timer->sinFast);
    tracer->Render(world, LookAtOrigin(eye), graphicsDevice->projectionMatrix);
  }

  // Without a tracer the first copy keeps the mode left by the frame before
  // (on the section's first frame, section 3's).
  BindCleared(context, depth, *sceneTexture2);
  CopyThrough(*compositeSprite, *sceneTexture, compositeMode);

  if (phase.sceneDrawn) {
    // The copy writes no depth: the scene is tested against the cleared
    // depth only.
    Scene& alien = ShowScene(*this, ShowSceneId::Alien);
    alien.Update();
    DrawScene(*this, alien, false, false);
  }

  compositeMode = phase.lastCopyMode;
  BindCleared(context, depth, *sceneTexture);
  CopyThrough(*compositeSprite, *sceneTexture2, compositeMode);

  RestoreScreenTarget();
  if (phase.glow) {
    BlurComposite();
  } else {
    CopyThrough(*compositeSprite, *sceneTexture, compositeMode);
  }
}
