// The mesh and effects part of DemoGraphics: the Menger mesh and swarm, the
// two particle systems, the three curve tracers and the box outline, set up
// last (after the scenes) and released first.
#include "demo/DemoGraphics.h"

bool DemoGraphics::InitializeEffects() {
  // Filled in with the effects: mesh, swarm, box and bee particles, tracers
  // 9, 10 and 11, box outline; false at the first failure.
  return true;
}

void DemoGraphics::ShutdownEffects() {}
