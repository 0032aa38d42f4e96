/*
 * Boils the context's recorded state down to a flat run of numbers and carries such runs to and
 * from text. CaptureDrawVariant reads the state and goes through TextureOf for each sampler pair
 * of the bound shaders. ToText and ParseDrawVariants both walk VisitFixed and then Visit, so the
 * order in those two visitors is the line format. Equality compares that text, which is why state
 * GL would ignore is zeroed at capture. WithTargetSides multiplies a variant over the sides its
 * render-target textures can take.
 */
#include "platform/d3d11/DrawVariant.h"

#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/d3d11/D3D11Context.h"
#include "platform/d3d11/D3D11State.h"

namespace d3d11 {
namespace {

// ParseDrawVariants compares two characters and skips three, so a tag of another length needs
// changes there too.
constexpr const char* kTag = "v1";
// A shader has at most 16 sampler pairs per stage.
constexpr std::size_t kMaxTextures = 3 * 16;

bool PowerOfTwo(std::uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

// Keeps the exact bit pattern: 1.0f becomes 3f800000. 0.0f and -0.0f give different words and so
// different variants.
std::uint32_t Bits(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// This order is the written order of the sampler words; moving a field changes the meaning of
// lines already saved.
void Describe(const D3D11_SAMPLER_DESC& d, std::uint32_t out[13]) {
  const std::uint32_t fields[13] = {std::uint32_t(d.Filter),   std::uint32_t(d.AddressU), std::uint32_t(d.AddressV),
                                    std::uint32_t(d.AddressW), Bits(d.MipLODBias),        d.MaxAnisotropy,
                                    std::uint32_t(d.ComparisonFunc), Bits(d.BorderColor[0]), Bits(d.BorderColor[1]),
                                    Bits(d.BorderColor[2]),    Bits(d.BorderColor[3]),    Bits(d.MinLOD),
                                    Bits(d.MaxLOD)};
  std::memcpy(out, fields, sizeof fields);
}

VariantTexture TextureOf(const D3D11ShaderResourceView* view, const D3D11SamplerState* sampler, bool cube) {
  VariantTexture t;
  if (view && view->cube == cube) {
    t = TextureKindOf(*view);
  } else {
    // What a null view (or one of the other dimension) reads: the zero
    // textures, of a loaded picture's kind.
    t.cube = cube;
    t.format = std::uint32_t(DXGI_FORMAT_R8G8B8A8_UNORM);
    // renderTarget stays 0, so WithTargetSides leaves these entries alone.
    t.potWidth = t.potHeight = t.mipped = 1;
  }
  Describe(sampler ? sampler->desc : DefaultSamplerDesc(), t.sampler);
  return t;
}

bool SameButSides(const VariantTexture& a, const VariantTexture& b) {
  return a.format == b.format && a.cube == b.cube && a.mipped == b.mipped;
}

}  // namespace

VariantTexture TextureKindOf(const D3D11ShaderResourceView& view) {
  VariantTexture t;
  const D3D11Texture2D& texture = *view.texture;
  const bool cube = view.cube;
  const UINT first = cube ? view.desc.TextureCube.MostDetailedMip : view.desc.Texture2D.MostDetailedMip;
  const UINT levels = cube ? view.desc.TextureCube.MipLevels : view.desc.Texture2D.MipLevels;
  // UINT(-1) stands for all levels from `first` on: 10 levels with first 3 give 7. The subtraction
  // is unsigned, so `first` must not exceed the level count.
  const UINT mips = levels == UINT(-1) ? texture.desc.MipLevels - first : levels;
  t.cube = cube;
  t.format = std::uint32_t(view.desc.Format);
  t.potWidth = PowerOfTwo(texture.MipWidth(first));
  t.potHeight = PowerOfTwo(texture.MipHeight(first));
  t.mipped = mips > 1;
  t.renderTarget = (texture.desc.BindFlags & D3D11_BIND_RENDER_TARGET) != 0;
  return t;
}

// Each pass takes one render-target texture and replaces `out` by copies with its new sides. With
// sides of 0 or 1 a texture has at most four distinct pairs, so two textures can fill the cap (4 x
// 4 = 16) and a third then loses combinations.
std::vector<DrawVariant> WithTargetSides(const DrawVariant& v, const std::vector<VariantTexture>& targets) {
  constexpr std::size_t kMaxCopies = 16;
  std::vector<DrawVariant> out{v};
  for (std::size_t i = 0; i < v.textures.size(); ++i) {
    if (!v.textures[i].renderTarget) continue;
    std::vector<DrawVariant> next;
    for (const DrawVariant& copy : out)
      for (const VariantTexture& target : targets) {
        if (!SameButSides(target, v.textures[i]) || next.size() >= kMaxCopies) continue;
        DrawVariant c = copy;
        c.textures[i].potWidth = target.potWidth;
        c.textures[i].potHeight = target.potHeight;
        bool seen = false;
        // Targets of different sizes often share the same two flags; without this test such
        // duplicates would use up the cap.
        for (const DrawVariant& n : next) seen = seen || n == c;
        if (!seen) next.push_back(std::move(c));
      }
    // Without a match the copies so far are kept. After a match, `v` itself survives only if some
    // target has its sides.
    if (!next.empty()) out = std::move(next);
  }
  return out;
}

DrawVariant CaptureDrawVariant(const D3D11DeviceContext& c) {
  DrawVariant v;
  for (int s = 0; s < kStages; ++s) v.stages[s] = c.StageState(s).shader ? c.StageState(s).shader->sourceHash : 0;
  v.layout = c.InputLayout() ? c.InputLayout()->formatHash : 0;
  v.topology = c.Topology();

  const D3D11BlendState::Target& b = c.Blend().targets[0];
  if (b.enable) {
    const std::uint32_t blend[8] = {1, b.srcRgb, b.dstRgb, b.srcAlpha, b.dstAlpha, b.opRgb, b.opAlpha, b.writeMask};
    std::memcpy(v.blend, blend, sizeof blend);
  } else {
    // The other seven words stay zero, so factors left over in a disabled blend state do not make
    // a new variant.
    v.blend[7] = b.writeMask;
  }
  const D3D11DepthStencilState& d = c.DepthStencil();
  // Only what GL looks at: no depth function without the test, no stencil
  // fields without stencil.
  v.depth[0] = d.depthTest;
  // GL writes no depth while the depth test is off, so the write flag counts only together with
  // it.
  v.depth[1] = d.depthTest && d.depthWrite;
  v.depth[2] = d.depthTest ? d.depthFunc : 0;
  v.depth[3] = d.stencil;
  if (d.stencil) {
    v.depth[4] = d.readMask;
    v.depth[5] = d.writeMask;
    for (int f = 0; f < 2; ++f) {
      const D3D11DepthStencilState::Face& face = d.faces[f];
      const std::uint32_t fields[4] = {face.func, face.fail, face.depthFail, face.pass};
      // The front face fills words 6 to 9, the back face 10 to 13. The stencil reference value is
      // not recorded.
      std::memcpy(v.depth + 6 + 4 * f, fields, sizeof fields);
    }
  }
  const D3D11RasterizerState& r = c.Rasterizer();
  const std::uint32_t raster[8] = {r.cull, r.cull ? r.cullFace : 0, r.frontFace, r.polygonMode,
                                   r.depthClamp, r.scissor, r.offset, r.lineSmooth};
  std::memcpy(v.raster, raster, sizeof raster);

  for (UINT i = 0; i < c.TargetCount() && i < 8; ++i)
    v.targets[i] = c.Target(i) ? std::uint32_t(c.Target(i)->desc.Format) : 0;
  v.depthFormat = c.DepthView() ? std::uint32_t(c.DepthView()->desc.Format) : 0;

  for (int s = 0; s < kStages; ++s) {
    const D3D11DeviceContext::Stage& stage = c.StageState(s);
    if (!stage.shader) continue;
    // A texture read through two samplers gives two entries, in the order of the shader's own pair
    // list.
    for (const shadercode::SamplerPair& pair : stage.shader->code.samplers)
      v.textures.push_back(
          TextureOf(stage.resources[pair.textureSlot], stage.samplers[pair.samplerSlot], pair.cube));
  }
  return v;
}

std::string DrawVariant::ToText() const {
  std::string out = kTag;
  char word[24];
  auto put = [&](auto value) {
    std::snprintf(word, sizeof word, " %" PRIx64, std::uint64_t(value));
    out += word;
  };
  DrawVariant& self = const_cast<DrawVariant&>(*this);  // visited read-only
  self.VisitFixed(put);
  put(textures.size());
  for (VariantTexture& t : self.textures) t.Visit(put);
  return out;
}

std::string DrawVariantsText(const std::vector<DrawVariant>& variants) {
  std::string out;
  for (const DrawVariant& v : variants) out += v.ToText() + "\n";
  return out;
}

// Appends to `out` without clearing it; variants from lines before a bad one stay there. `error`
// may be null.
bool ParseDrawVariants(const std::string& text, std::vector<DrawVariant>* out, std::string* error) {
  std::size_t lineNumber = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    ++lineNumber;
    if (line.empty() || line[0] == '#') continue;
    const char* p = line.c_str();
    // word() steps over one space after a number, so without the last test a line ending in a
    // space would pass as complete. On a line shorter than the tag p ends up beyond the text,
    // hence ok is checked before p is read.
    bool ok = std::strncmp(p, kTag, 2) == 0 && p[2] == ' ' && line.back() != ' ';
    p += 3;
    // Hexadecimal words, one space apart, nothing else.
    auto word = [&](std::uint64_t limit) -> std::uint64_t {
      if (!ok) return 0;
      char* next = nullptr;
      // strtoull by itself would skip blanks and accept a sign.
      if (!std::isxdigit(static_cast<unsigned char>(*p))) return ok = false, 0;
      errno = 0;
      const unsigned long long value = std::strtoull(p, &next, 16);
      if (errno != 0 || value > limit || (*next != ' ' && *next != '\0')) return ok = false, 0;
      p = *next ? next + 1 : next;
      return value;
    };
    DrawVariant v;
    // Unary plus turns the reference into a plain value type, so the limit is all ones in the
    // field's own width: 100000000 fits a 64-bit field and fails the line in a 32-bit one.
    v.VisitFixed([&](auto& field) { field = decltype(+field)(word(~decltype(+field)(0))); });
    // A count of 30 (48 textures) passes and 31 fails the line. A failed word reads as 0, so the
    // loop below does not run.
    const std::uint64_t count = word(kMaxTextures);
    for (std::uint64_t i = 0; ok && i < count; ++i) {
      VariantTexture t;
      t.Visit([&](std::uint32_t& field) { field = std::uint32_t(word(0xffffffffu)); });
      v.textures.push_back(t);
    }
    if (!ok || *p != '\0') {
      if (error) *error = "line " + std::to_string(lineNumber) + ": not a draw variant";
      return false;
    }
    out->push_back(std::move(v));
  }
  return true;
}

}  // namespace d3d11
