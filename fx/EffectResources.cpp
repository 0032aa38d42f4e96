#include "fx/EffectResources.h"

#include <new>

#include "fx/BoxOutline.h"
#include "fx/CurveTracer.h"
#include "fx/InstanceField.h"
#include "fx/LineObject.h"
#include "fx/ParticleSystem.h"
#include "gfx/ShutdownAndDelete.h"
#include "scene/PolyMesh.h"
#include "scene/PolyMeshLoader.h"

namespace {

// Each effect object is stored in its member first, so that a failure in its
// initialisation leaves it there for the teardown.
template <typename T>
T* Create(T*& member) {
  member = new (std::nothrow) T();
  return member;
}

void Wire(PointSpriteEffect& effect, const EffectWiring& w) {
  effect.device = w.device;
  effect.context = w.context;
  effect.renderStates = w.renderStates;
  effect.textureCache = w.textureCache;
  effect.billboardShader = w.billboardShader;
  effect.timer = w.timer;
}

bool CreateParticles(ParticleSystem*& member, const EffectWiring& w, int preset) {
  if (!Create(member)) return false;
  Wire(*member, w);
  return member->Initialize(ParticleSettings::LoadPreset(preset));
}

bool CreateTracer(CurveTracer*& member, const EffectWiring& w, int curveType) {
  if (!Create(member)) return false;
  Wire(*member, w);
  return member->Initialize(CurveSettings::LoadPreset(curveType));
}

template <typename T>
void Delete(T*& member) {
  delete member;
  member = nullptr;
}

}  // namespace

bool EffectResources::Initialize(const EffectWiring& w) {
  // 1. The mesh of the swarm.
  if (!Create(mengerMesh) || !Create(meshLoader)) return false;
  if (!meshLoader->Load(w.window, L"mengerL1.c4o", mengerMesh)) return false;

  // 2. The swarm, which also gives the mesh its normals.
  InstanceField* swarm = Create(mengerSwarm);
  if (!swarm) return false;
  swarm->device = w.device;
  swarm->context = w.context;
  swarm->timer = w.timer;
  swarm->keys = w.keys;
  swarm->shader = w.instanceShader;
  if (!swarm->Build(*mengerMesh)) return false;

  // 3. The particle systems take their births from the time-seeded sequence.
  if (!CreateParticles(boxParticles, w, 0)) return false;
  if (!CreateParticles(beeParticles, w, 2)) return false;

  // 4. Each tracer restarts the sequence from 1337: every later draw of the
  // show comes from that fixed sequence.
  if (!CreateTracer(tracer9, w, 9)) return false;
  if (!CreateTracer(tracer10, w, 10)) return false;
  if (!CreateTracer(tracer11, w, 11)) return false;

  // 5. The outline of the box the preset-0 particles bounce in.
  const auto points = BoxOutlinePoints(boxParticles->settings.boxHalfExtent);
  LineObject* lines = Create(boxLines);
  if (!lines) return false;
  lines->device = w.device;
  lines->context = w.context;
  lines->renderStates = w.renderStates;
  lines->shader = w.lineShader;
  return lines->Initialize(points.data(), BoxOutlineColor());
}

void EffectResources::Shutdown() {
  ShutdownAndDelete(boxLines);
  ShutdownAndDelete(tracer11);
  ShutdownAndDelete(tracer10);
  ShutdownAndDelete(tracer9);
  ShutdownAndDelete(beeParticles);
  ShutdownAndDelete(boxParticles);
  ShutdownAndDelete(mengerSwarm);
  Delete(meshLoader);
  Delete(mengerMesh);
}
