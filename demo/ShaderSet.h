// The six shader wrappers of the program, created at start-up in a fixed
// order and destroyed in the reverse order:
//   BillboardShader, SceneShader, DepthShader, InstanceShader, LineShader,
//   PostProcessShader.
// Initialize stops at the first wrapper whose Initialize fails (a compile
// failure has been reported by then); later wrappers are not created.
// Shutdown destroys whatever exists, so it is right after any partial start-up.
//
// The definitions are inline here, compiled where the set is used (the demo),
// because the wrappers live in the libraries above gfx (scene and fx), which
// themselves build on gfx.
#pragma once

#include <new>

#include "fx/BillboardShader.h"
#include "fx/InstanceShader.h"
#include "fx/LineShader.h"
#include "gfx/DepthShader.h"
#include "gfx/PostProcessShader.h"
#include "gfx/ShutdownAndDelete.h"
#include "platform/d3d11/D3D11.h"
#include "platform/win32/WinTypes.h"
#include "scene/SceneShader.h"

class Timer;

class ShaderSet {
 public:
  inline bool Initialize(HWND ownerWindow, ID3D11Device* device, ID3D11DeviceContext* context, Timer* timer);
  inline void Shutdown();

  // Owned; null until created.
  BillboardShader* billboardShader = nullptr;
  SceneShader* sceneShader = nullptr;
  DepthShader* depthShader = nullptr;
  InstanceShader* instanceShader = nullptr;
  LineShader* lineShader = nullptr;
  PostProcessShader* postProcessShader = nullptr;

 private:
  struct Borrowed {
    HWND ownerWindow;
    ID3D11Device* device;
    ID3D11DeviceContext* context;
    Timer* timer;
  };

  // Creates the wrapper with its members zeroed, stores the borrowed pointers
  // into its shared members and runs its Initialize (whichever form it has).
  template <typename Wrapper>
  static bool Create(Wrapper*& slot, const Borrowed& b) {
    slot = new (std::nothrow) Wrapper();
    if (slot == nullptr) return false;
    slot->Attach(b.ownerWindow, b.device, b.context, b.timer);
    if constexpr (requires { slot->Initialize(b.ownerWindow, b.device, b.context, b.timer); })
      return slot->Initialize(b.ownerWindow, b.device, b.context, b.timer);
    else
      return slot->Initialize();
  }
};

bool ShaderSet::Initialize(HWND ownerWindow, ID3D11Device* device, ID3D11DeviceContext* context, Timer* timer) {
  const Borrowed b{ownerWindow, device, context, timer};
  return Create(billboardShader, b) && Create(sceneShader, b) && Create(depthShader, b) && Create(instanceShader, b) &&
         Create(lineShader, b) && Create(postProcessShader, b);
}

void ShaderSet::Shutdown() {
  ShutdownAndDelete(postProcessShader);
  ShutdownAndDelete(lineShader);
  ShutdownAndDelete(instanceShader);
  ShutdownAndDelete(depthShader);
  ShutdownAndDelete(sceneShader);
  ShutdownAndDelete(billboardShader);
}
