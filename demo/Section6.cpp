// Section 6, the finale up to the black tail: the balls scene over the bees.
#include "base/Timer.h"
#include "demo/DemoGraphics.h"
#include "demo/SectionSchedules.h"
#include "demo/SectionSteps.h"
#include "fx/ParticleSystem.h"
#include "gfx/GraphicsDevice.h"
#include "gfx/RenderTexture.h"
#include "scene/Scene.h"

void DemoGraphics::RenderSection6() {
  const std::int64_t t = timer->elapsedMs;
  BindCleared(graphicsDevice->context, graphicsDevice->depthStencilView, *sceneTexture);

  // The bee camera stands still at the preset's eye.
  const D3DXMATRIX view = LookAtOrigin(beeParticles->settings.viewPosition);
  if (BeesShownAt(t)) beeParticles->Render(graphicsDevice->worldMatrix, view, graphicsDevice->projectionMatrix);

  // The bees write no depth: the opaque balls cover them wherever they are.
  Scene& balls = ShowScene(*this, ShowSceneId::Balls);
  balls.Update();
  DrawScene(*this, balls, false, false);

  compositeMode = BallsCompositeModeAt(t);
  RestoreScreenTarget();
  CopyThrough(*compositeSprite, *sceneTexture, compositeMode);
}
