// Reads the swap chain's back buffer into memory through a staging copy, the
// way a Direct3D program would: GetBuffer, CopyResource, Map for reading.
#pragma once

#include "platform/d3d11/D3D11.h"
#include "tools/capture/PngFile.h"

// False when the back buffer cannot be read (no buffer, an unexpected format,
// a failed copy or map); `image` is then empty.
bool ReadBackBuffer(IDXGISwapChain* swapChain, ID3D11Device* device, ID3D11DeviceContext* context,
                    RgbImage& image);
