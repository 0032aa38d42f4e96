// Releases a Direct3D or DXGI interface when present and clears the pointer:
// the step of every Shutdown.
#pragma once

template <class T>
void ReleaseAndClear(T*& p) {
  if (p != nullptr) {
    p->Release();
    p = nullptr;
  }
}
