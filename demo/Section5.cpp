// Section 5, from the drive to the finale: the particle box, an attractor from the switch.
#include <cmath>

#include "base/Timer.h"
#include "demo/DemoGraphics.h"
#include "demo/SectionSchedules.h"
#include "demo/SectionSteps.h"
#include "fx/LineObject.h"
#include "fx/ParticleSystem.h"
#include "gfx/GraphicsDevice.h"
#include "gfx/RenderTexture.h"

namespace {

// k sin(c ts), with the argument and the sine each narrowed to float32
// before scaling.
float Swing(float k, double c, float ts) {
  const float argument = static_cast<float>(c * static_cast<double>(ts));
  const float wave = static_cast<float>(std::sin(static_cast<double>(argument)));
  return k * wave;
}

}  // namespace

void DemoGraphics::RenderSection5() {
  const std::int64_t t = timer->elapsedMs;
  const float ts = static_cast<float>(t) / 1000.0f;
  ParticleSettings& box = boxParticles->settings;

  boxAngle = AdvanceTumble(boxAngle, timer->frameDeltaMs);
  const D3DXMATRIX world = TumbleMatrix(graphicsDevice->worldMatrix, boxAngle);
  BindCleared(graphicsDevice->context, graphicsDevice->depthStencilView, *sceneTexture);
  const D3DXMATRIX view = LookAtOrigin(D3DXVECTOR3(0.0f, 0.0f, 3.0f * timer->sinSlow + box.viewPosition.z));

  // The emitter wanders on sums of sines.
  box.emitterPosition = D3DXVECTOR3(Swing(4, 0.6, ts) + Swing(4, 0.33, ts),
                                    Swing(3, 1.2, ts) + Swing(3, 0.66, ts),
                                    Swing(3, 0.76, ts) + Swing(3, 0.83, ts));
  boxParticles->Render(world, view, graphicsDevice->projectionMatrix);

  if (BoxShownAt(t)) {
    box.boxEnabled = true;
    boxLines->Render(world, view, graphicsDevice->projectionMatrix);
  } else {
    // Read by the next frame's simulation step: the box is gone, a wandering
    // attractor pulls instead, without gravity.
    box.boxEnabled = false;
    box.attractorAPosition = D3DXVECTOR3(Swing(5, 1.11, ts), Swing(5, 1.0, ts), Swing(5, 1.22, ts));
    box.attractorAEnabled = true;
    box.attractorBEnabled = false;
    box.gravityEnabled = false;
  }
  compositeMode = BoxCompositeModeAt(t);

  RestoreScreenTarget();
  CopyThrough(*compositeSprite, *sceneTexture, compositeMode);
}
