// Section 2, from the drop to the heavy part: the greeble scene with the Menger swarm over it, through the glow.
#include "base/Timer.h"
#include "demo/DemoGraphics.h"
#include "demo/SectionSchedules.h"
#include "demo/SectionSteps.h"
#include "fx/InstanceField.h"
#include "gfx/GraphicsDevice.h"
#include "gfx/RenderTexture.h"
#include "gfx/SplitDraws.h"
#include "scene/Scene.h"

void DemoGraphics::RenderSection2() {
  ID3D11DeviceContext* context = graphicsDevice->context;
  BindCleared(context, graphicsDevice->depthStencilView, *sceneTexture);

  Scene& greeble = ShowScene(*this, ShowSceneId::Greeble);
  greeble.Update();
  DrawScene(*this, greeble, false, false);

  swarmAngle = AdvanceTumble(swarmAngle, timer->frameDeltaMs);
  const D3DXMATRIX world = TumbleMatrix(graphicsDevice->worldMatrix, swarmAngle);
  // The swarm's own camera moves in and out along z, between -85 and -35.
  const D3DXMATRIX view = LookAtOrigin(D3DXVECTOR3(0.0f, 0.0f, 25.0f * timer->sinSlow - 60.0f));

  // The swarm is depth-tested against itself only: it flies over the whole
  // scene.
  context->ClearDepthStencilView(graphicsDevice->depthStencilView, D3D11_CLEAR_DEPTH, 1.0f, 0);
  const int mode = SwarmModeAt(timer->elapsedMs);
  if (mode != kUnchanged) mengerSwarm->mode = mode;
  mengerSwarm->splitWorkers =
      SplitDrawWorkers(graphicsDevice->adapterDescription, sceneTexture->width, sceneTexture->height);
  mengerSwarm->Render(world, view, graphicsDevice->projectionMatrix);

  RestoreScreenTarget();
  BlurComposite();
}
