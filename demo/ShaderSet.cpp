/*
 * Builds the shader wrappers through one template and tears them down in the opposite order. The
 * && chain ends at the first failure, leaving the later slots null.
 */
#include "demo/ShaderSet.h"

#include <new>

#include "gfx/ShutdownAndDelete.h"

template <typename Wrapper>
bool ShaderSet::Create(Wrapper*& slot, const Borrowed& b) {
  // The slot is filled before Initialize runs, so Shutdown also reaches a wrapper that failed
  // halfway.
  slot = new (std::nothrow) Wrapper();
  if (slot == nullptr) return false;
  slot->Attach(b.ownerWindow, b.device, b.context, b.timer);
  // Chosen at compile time; BillboardShader, for one, takes the form without arguments.
  if constexpr (requires { slot->Initialize(b.ownerWindow, b.device, b.context, b.timer); })
    return slot->Initialize(b.ownerWindow, b.device, b.context, b.timer);
  else
    return slot->Initialize();
}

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
