// The mesh and effects part of DemoGraphics: the Menger mesh and swarm, the
// two particle systems, the three curve tracers and the box outline, set up
// last (after the scenes) and released first. The creation order and the
// release live in EffectResources; DemoGraphics keeps the objects in members
// of its own, which the sections address by name.
#include "demo/DemoGraphics.h"
#include "demo/ShaderSet.h"
#include "demo/StartupFailure.h"
#include "fx/EffectResources.h"
#include "gfx/GraphicsDevice.h"
#include "scene/PolyMesh.h"

namespace {

// The demo's members as one EffectResources, and back.
EffectResources Gather(const DemoGraphics& demo) {
  EffectResources effects;
  effects.mengerMesh = demo.mengerMesh;
  effects.meshLoader = demo.meshLoader;
  effects.mengerSwarm = demo.mengerSwarm;
  effects.boxParticles = demo.boxParticles;
  effects.beeParticles = demo.beeParticles;
  effects.tracer9 = demo.tracer9;
  effects.tracer10 = demo.tracer10;
  effects.tracer11 = demo.tracer11;
  effects.boxLines = demo.boxLines;
  return effects;
}

void Scatter(const EffectResources& effects, DemoGraphics& demo) {
  demo.mengerMesh = effects.mengerMesh;
  demo.meshLoader = effects.meshLoader;
  demo.mengerSwarm = effects.mengerSwarm;
  demo.boxParticles = effects.boxParticles;
  demo.beeParticles = effects.beeParticles;
  demo.tracer9 = effects.tracer9;
  demo.tracer10 = effects.tracer10;
  demo.tracer11 = effects.tracer11;
  demo.boxLines = effects.boxLines;
}

// The set-up stops at the first failure and keeps what it made: the step that
// failed is the one after the last object made (or that object's own
// initialisation, which is what can fail in practice).
std::wstring FailedStep(const EffectResources& e) {
  if (e.mengerMesh == nullptr || e.meshLoader == nullptr) return L"Out of memory for the Menger mesh";
  if (e.mengerSwarm == nullptr) return L"Could not load the Menger mesh";
  if (e.boxParticles == nullptr) {
    if (e.mengerMesh->faceCount == 0) return L"menger mesh has no faces";
    return L"Could not create the Menger swarm";
  }
  if (e.beeParticles == nullptr) return L"Could not create the box particles";
  if (e.tracer9 == nullptr) return L"Could not create the bee particles";
  if (e.tracer10 == nullptr) return L"Could not create curve tracer 9";
  if (e.tracer11 == nullptr) return L"Could not create curve tracer 10";
  if (e.boxLines == nullptr) return L"Could not create curve tracer 11";
  return L"Could not create the box outline";
}

}  // namespace

bool DemoGraphics::InitializeEffects() {
  const StartupFailure failure(window);
  EffectWiring wiring;
  wiring.window = window;
  wiring.timer = timer;
  wiring.keys = keys;
  wiring.device = graphicsDevice->device;
  wiring.context = graphicsDevice->context;
  wiring.renderStates = renderStates;
  wiring.textureCache = textureCache;
  wiring.billboardShader = shaders->billboardShader;
  wiring.instanceShader = shaders->instanceShader;
  wiring.lineShader = shaders->lineShader;

  EffectResources effects;
  const bool created = effects.Initialize(wiring);
  // Whatever exists after a failure stays for the teardown.
  Scatter(effects, *this);
  return created || failure.Report(FailedStep(effects));
}

void DemoGraphics::ShutdownEffects() {
  EffectResources effects = Gather(*this);
  effects.Shutdown();
  Scatter(effects, *this);
}
