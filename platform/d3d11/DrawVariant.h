// What a software GL (llvmpipe) compiles code for at a draw, in terms that
// hold from one run to the next: the stages by a hash of their GLSL, the input
// layout by a hash of its attribute formats, the topology, the blend,
// depth-stencil and rasterizer state as GL sees it, the target formats, and
// per sampled texture its kind (format, cube or 2D, power-of-two sides, mips)
// with its sampler. Two draws with equal variants reuse one compiled variant;
// a draw whose variant was never drawn compiles (up to half a second each
// without a shader cache).
//
// A variant is a flat list of numbers, written as one line of hexadecimal
// words; ParseDrawVariants refuses a line that does not read back whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d11/D3D11.h"

namespace d3d11 {

class D3D11DeviceContext;

struct VariantTexture {
  std::uint32_t format = 0;  // DXGI format of the view (a null view reads a zero texture of RGBA8)
  std::uint32_t cube = 0, potWidth = 0, potHeight = 0, mipped = 0;
  std::uint32_t renderTarget = 0;  // its size follows the screen's
  std::uint32_t sampler[13] = {};  // the sampler's description, field by field

  template <class F>
  void Visit(F&& f) {
    for (std::uint32_t* v : {&format, &cube, &potWidth, &potHeight, &mipped, &renderTarget}) f(*v);
    for (std::uint32_t& v : sampler) f(v);
  }
};

struct DrawVariant {
  std::uint64_t stages[3] = {};  // vertex, geometry, pixel (0: none)
  std::uint64_t layout = 0;      // 0: no input layout
  std::uint32_t topology = 0;    // GL primitive mode
  std::uint32_t blend[8] = {};   // target 0: enable, src, dst, src alpha, dst alpha, ops, write mask
  std::uint32_t depth[14] = {};  // test, write, func, stencil, read mask, write mask, two faces of four
  std::uint32_t raster[8] = {};  // cull, cull face, front face, polygon mode, depth clamp, scissor, offset, smooth
  std::uint32_t targets[8] = {};  // DXGI formats of the colour targets (0: none)
  std::uint32_t depthFormat = 0;
  std::vector<VariantTexture> textures;  // per sampler pair, vertex stage first

  // Every number in its written order.
  template <class F>
  void VisitFixed(F&& f) {
    for (std::uint64_t& v : stages) f(v);
    f(layout);
    f(topology);
    for (std::uint32_t& v : blend) f(v);
    for (std::uint32_t& v : depth) f(v);
    for (std::uint32_t& v : raster) f(v);
    for (std::uint32_t& v : targets) f(v);
    f(depthFormat);
  }

  std::string ToText() const;
  bool operator==(const DrawVariant& o) const { return ToText() == o.ToText(); }
};

class D3D11ShaderResourceView;

// The variant of the draw the context is about to make (its recorded state).
DrawVariant CaptureDrawVariant(const D3D11DeviceContext& context);

// The kind of texture a view shows (its sampler fields left zero).
VariantTexture TextureKindOf(const D3D11ShaderResourceView& view);

// A render target's sides follow the screen, and with them whether they are
// powers of two: the copies of `v` with each render-target texture taking, in
// turn, the sides of each `targets` kind of its format, dimension and mips
// (at most 16 copies; `v` alone when it samples none or none matches).
std::vector<DrawVariant> WithTargetSides(const DrawVariant& v, const std::vector<VariantTexture>& targets);

// One variant per line; empty lines and lines starting with '#' are skipped.
// False, with `error` naming the line and the reason, at the first bad line.
bool ParseDrawVariants(const std::string& text, std::vector<DrawVariant>* out, std::string* error);

// The variants as lines, in the order given.
std::string DrawVariantsText(const std::vector<DrawVariant>& variants);

}  // namespace d3d11
