// Reads the swap chain's back buffer into memory through a staging copy, the
// way a Direct3D program would: GetBuffer, CopyResource, Map for reading.
#pragma once

#include "platform/d3d11/D3D11.h"
#include "tools/capture/PngFile.h"

// The back buffer (a reference the caller releases) and a description of a
// staging texture it copies into; false for a buffer the reader cannot take
// (only RGBA8 is a picture here).
bool BackBufferStaging(IDXGISwapChain* swapChain, ID3D11Texture2D*& backBuffer, D3D11_TEXTURE2D_DESC& desc);

// False when the back buffer cannot be read (no buffer, an unexpected format,
// a failed copy or map); `image` is then empty.
bool ReadBackBuffer(IDXGISwapChain* swapChain, ID3D11Device* device, ID3D11DeviceContext* context,
                    RgbImage& image);

// The same for a run of frames, one frame behind: each Push starts copying
// the current picture into one of two staging textures and maps the copy
// started by the Push before, so the copy of frame N runs while frame N + 1
// renders. Drain gives the last one.
class BackBufferRing {
 public:
  BackBufferRing(IDXGISwapChain* swapChain, ID3D11Device* device, ID3D11DeviceContext* context);
  ~BackBufferRing();
  BackBufferRing(const BackBufferRing&) = delete;
  BackBufferRing& operator=(const BackBufferRing&) = delete;

  // False on a failed copy or map. `ready` is true when `image` holds the
  // previous frame.
  bool Push(RgbImage& image, bool& ready);
  bool Drain(RgbImage& image, bool& ready);

 private:
  bool Collect(RgbImage& image);

  ID3D11DeviceContext* context_;
  ID3D11Texture2D* backBuffer_ = nullptr;
  ID3D11Texture2D* staging_[2] = {};
  int next_ = 0;          // the slot the next Push copies into
  bool pending_ = false;  // the other slot holds a copy not yet collected
};
