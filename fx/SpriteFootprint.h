// Where a sprite's picture can add light: per mip level, the box of texture
// coordinates outside which bilinear sampling of that level and of every
// finer one gives exact black (all three colour channels zero). Drawn with
// additive blending a sprite adds nothing outside the box, so the billboard
// renderer cuts its quads down to it (data\billboard_VS.hlsl picks the level
// from the sprite's size on screen). The record is that shader's constant
// buffer 1.
#pragma once

#include <cstdint>

#include "platform/d3d11/D3D11.h"
#include "platform/d3dx/D3DXMath.h"

constexpr int kFootprintLevels = 16;

struct SpriteFootprint {
  D3DXVECTOR4 box[kFootprintLevels];  // (u0, v0, u1, v1) per level, growing with the level
  D3DXVECTOR4 sizes;                  // texture width, height; target width, height (set per draw)
  D3DXVECTOR4 levels;                 // x: the last level in `box`
};
static_assert(sizeof(SpriteFootprint) == 18 * 16);

// One RGBA8 level of a picture, rows top first.
struct PictureLevel {
  int width = 0, height = 0;
  int rowPitch = 0;
  const std::uint8_t* texels = nullptr;
};

// Every box the whole quad: what any picture under any blending needs.
SpriteFootprint FullFootprint();

// The boxes of a picture from its levels, finest first. A level's box is its
// non-black texels widened by what the two bilinear taps reach plus a texel
// to spare, and holds the boxes of the finer levels. An all-black level
// adds an empty box.
SpriteFootprint MeasureFootprint(const PictureLevel* levels, int count);

// MeasureFootprint of the picture behind `view`, read back from the device;
// the full footprint for a null view, a picture that is not RGBA8 or one that
// cannot be read back.
SpriteFootprint ReadFootprint(ID3D11Device* device, ID3D11DeviceContext* context, ID3D11ShaderResourceView* view);
