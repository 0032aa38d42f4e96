// The descriptions of the program's fixed states, shared by the graphics
// device's defaults, the render state manager's nine states and the shader
// wrappers' samplers.
#pragma once

#include "platform/d3d11/D3D11.h"

// Fill solid, front clockwise, no depth bias, depth clip on, scissor and
// multisampling off, antialiased lines on; only the cull mode varies.
D3D11_RASTERIZER_DESC RasterizerDescription(D3D11_CULL_MODE cull);
// Alpha-to-coverage and independent blend off; render target 0 only, its alpha
// always one / zero / add, all four channels written.
D3D11_BLEND_DESC BlendDescription(BOOL enable, D3D11_BLEND source, D3D11_BLEND destination);
// Depth function less; stencil on with masks 0xFF, counting depth failures:
// front faces increment, back faces decrement (both wrapping), always passing.
D3D11_DEPTH_STENCIL_DESC DepthStencilDescription(BOOL depthEnable, D3D11_DEPTH_WRITE_MASK writeMask);
// Trilinear filtering, no LOD bias, anisotropy 1, comparison always, border
// black, every mip level; the same address mode on all three axes.
D3D11_SAMPLER_DESC LinearSamplerDescription(D3D11_TEXTURE_ADDRESS_MODE address);
