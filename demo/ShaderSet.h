// The six shader wrappers of the program, created at start-up in a fixed
// order and destroyed in the reverse order:
//   BillboardShader, SceneShader, DepthShader, InstanceShader, LineShader,
//   PostProcessShader.
// Initialize stops at the first wrapper whose Initialize fails (a compile
// failure has been reported by then); later wrappers are not created.
// Shutdown destroys whatever exists, so it is right after any partial start-up.
#pragma once

#include "fx/BillboardShader.h"
#include "fx/InstanceShader.h"
#include "fx/LineShader.h"
#include "gfx/DepthShader.h"
#include "gfx/PostProcessShader.h"
#include "platform/d3d11/D3D11.h"
#include "platform/win32/WinTypes.h"
#include "scene/SceneShader.h"

class Timer;

class ShaderSet {
 public:
  bool Initialize(HWND ownerWindow, ID3D11Device* device, ID3D11DeviceContext* context, Timer* timer);
  void Shutdown();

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
  static bool Create(Wrapper*& slot, const Borrowed& b);
};
