// The mesh and the effect objects of the show, created last in the demo's
// set-up (after the scenes) and released first in its teardown: the Menger
// swarm with its mesh, the two particle systems, the three curve tracers and
// the outline of the particle box.
//
// DemoGraphics holds one EffectResources after its scene library, calls
// Initialize as the last step of its own Initialize (returning its result)
// and Shutdown as the first step of its own Shutdown. The sections reach the
// objects through the members below.
#pragma once

#include "platform/d3d11/D3D11.h"
#include "platform/win32/WinTypes.h"

class BillboardShader;
class CurveTracer;
class InstanceField;
class InstanceShader;
class LineObject;
class LineShader;
class ParticleSystem;
class RenderStateManager;
class TextureCache;
class Timer;
struct KeyState;
struct PolyMesh;
struct PolyMeshLoader;

// What the effects borrow from the demo: its window (owner of the mesh
// loader's messages), clock and keys, the device, the render states, the
// texture cache and three wrappers of its shader set.
struct EffectWiring {
  HWND window = nullptr;
  Timer* timer = nullptr;
  KeyState* keys = nullptr;
  ID3D11Device* device = nullptr;
  ID3D11DeviceContext* context = nullptr;
  RenderStateManager* renderStates = nullptr;
  TextureCache* textureCache = nullptr;
  BillboardShader* billboardShader = nullptr;
  InstanceShader* instanceShader = nullptr;
  LineShader* lineShader = nullptr;
};

struct EffectResources {
  // Creates, in this order: the mesh (from "mengerL1.c4o") and its loader,
  // the swarm, the box particles (preset 0) and the bees (preset 2), tracers
  // 9, 10 and 11 (each restarts the random sequence from seed 1337), and the
  // box outline. Stops with false at the first failure, leaving what exists
  // for Shutdown; only the mesh loader shows a message of its own.
  bool Initialize(const EffectWiring& wiring);
  // Releases what exists, in the reverse order, and clears every member.
  void Shutdown();

  PolyMesh* mengerMesh = nullptr;
  PolyMeshLoader* meshLoader = nullptr;
  InstanceField* mengerSwarm = nullptr;   // section 2
  ParticleSystem* boxParticles = nullptr; // section 5
  ParticleSystem* beeParticles = nullptr; // section 6
  CurveTracer* tracer9 = nullptr;         // section 4
  CurveTracer* tracer10 = nullptr;
  CurveTracer* tracer11 = nullptr;
  LineObject* boxLines = nullptr;         // section 5, until the box vanishes
};
