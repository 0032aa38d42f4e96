// Rasterizer, blend, depth-stencil and sampler states: descriptions checked
// and translated to GL once.
#include "platform/d3d11/D3D11State.h"

#include <algorithm>
#include <cmath>

#include "platform/d3d11/D3D11Device.h"
#include "platform/d3d11/D3D11FaultInjection.h"
#include "platform/d3d11/D3D11Log.h"

namespace d3d11 {
namespace {

// GL_ZERO is 0, so unknown values map to this instead.
constexpr GLenum kInvalid = 0xffffffffu;

// Lists ending in nullptr, one per state type, handed to the base constructors.
const IID* const kRasterizerInterfaces[] = {&IID_ID3D11DeviceChild, &IID_ID3D11RasterizerState, nullptr};
const IID* const kBlendInterfaces[] = {&IID_ID3D11DeviceChild, &IID_ID3D11BlendState, nullptr};
const IID* const kDepthInterfaces[] = {&IID_ID3D11DeviceChild, &IID_ID3D11DepthStencilState, nullptr};
const IID* const kSamplerInterfaces[] = {&IID_ID3D11DeviceChild, &IID_ID3D11SamplerState, nullptr};

// Shared by the depth test, the stencil faces and sampler comparison. Direct3D numbers these
// functions from 1, so a zero-filled description gives kInvalid and is refused.
GLenum Comparison(D3D11_COMPARISON_FUNC f) {
  switch (f) {
    case D3D11_COMPARISON_NEVER: return GL_NEVER;
    case D3D11_COMPARISON_LESS: return GL_LESS;
    case D3D11_COMPARISON_EQUAL: return GL_EQUAL;
    case D3D11_COMPARISON_LESS_EQUAL: return GL_LEQUAL;
    case D3D11_COMPARISON_GREATER: return GL_GREATER;
    case D3D11_COMPARISON_NOT_EQUAL: return GL_NOTEQUAL;
    case D3D11_COMPARISON_GREATER_EQUAL: return GL_GEQUAL;
    case D3D11_COMPARISON_ALWAYS: return GL_ALWAYS;
  }
  return kInvalid;
}

// The names cross over: Direct3D's plain INCR and DECR wrap round, while GL's plain GL_INCR and
// GL_DECR stop at the limits. The _SAT forms therefore take the plain GL names and the plain forms
// the _WRAP ones.
GLenum StencilOp(D3D11_STENCIL_OP op) {
  switch (op) {
    case D3D11_STENCIL_OP_KEEP: return GL_KEEP;
    case D3D11_STENCIL_OP_ZERO: return GL_ZERO;
    case D3D11_STENCIL_OP_REPLACE: return GL_REPLACE;
    case D3D11_STENCIL_OP_INCR_SAT: return GL_INCR;
    case D3D11_STENCIL_OP_DECR_SAT: return GL_DECR;
    case D3D11_STENCIL_OP_INVERT: return GL_INVERT;
    case D3D11_STENCIL_OP_INCR: return GL_INCR_WRAP;
    case D3D11_STENCIL_OP_DECR: return GL_DECR_WRAP;
  }
  return kInvalid;
}

// `alpha`: the factor is used for the alpha channel, where Direct3D refuses
// the colour factors.
GLenum BlendFactor(D3D11_BLEND b, bool alpha) {
  // The constant blend factor is one value in Direct3D but two in GL, so `alpha` picks between
  // GL_CONSTANT_ALPHA and GL_CONSTANT_COLOR. For example, SRC_COLOR gives GL_SRC_COLOR for colour
  // and kInvalid for alpha, which makes Create refuse the description.
  switch (b) {
    case D3D11_BLEND_ZERO: return GL_ZERO;
    case D3D11_BLEND_ONE: return GL_ONE;
    case D3D11_BLEND_SRC_COLOR: return alpha ? kInvalid : GL_SRC_COLOR;
    case D3D11_BLEND_INV_SRC_COLOR: return alpha ? kInvalid : GL_ONE_MINUS_SRC_COLOR;
    case D3D11_BLEND_SRC_ALPHA: return GL_SRC_ALPHA;
    case D3D11_BLEND_INV_SRC_ALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3D11_BLEND_DEST_ALPHA: return GL_DST_ALPHA;
    case D3D11_BLEND_INV_DEST_ALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3D11_BLEND_DEST_COLOR: return alpha ? kInvalid : GL_DST_COLOR;
    case D3D11_BLEND_INV_DEST_COLOR: return alpha ? kInvalid : GL_ONE_MINUS_DST_COLOR;
    case D3D11_BLEND_SRC_ALPHA_SAT: return GL_SRC_ALPHA_SATURATE;
    case D3D11_BLEND_BLEND_FACTOR: return alpha ? GL_CONSTANT_ALPHA : GL_CONSTANT_COLOR;
    case D3D11_BLEND_INV_BLEND_FACTOR: return alpha ? GL_ONE_MINUS_CONSTANT_ALPHA : GL_ONE_MINUS_CONSTANT_COLOR;
    case D3D11_BLEND_SRC1_COLOR: return alpha ? kInvalid : GL_SRC1_COLOR;
    case D3D11_BLEND_INV_SRC1_COLOR: return alpha ? kInvalid : GL_ONE_MINUS_SRC1_COLOR;
    case D3D11_BLEND_SRC1_ALPHA: return GL_SRC1_ALPHA;
    case D3D11_BLEND_INV_SRC1_ALPHA: return GL_ONE_MINUS_SRC1_ALPHA;
  }
  return kInvalid;
}

// GL_FUNC_SUBTRACT takes the destination term from the source term, and the reverse form does the
// opposite. MIN and MAX ignore the factors in GL, though Create still checks them.
GLenum BlendOp(D3D11_BLEND_OP op) {
  switch (op) {
    case D3D11_BLEND_OP_ADD: return GL_FUNC_ADD;
    case D3D11_BLEND_OP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case D3D11_BLEND_OP_REV_SUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case D3D11_BLEND_OP_MIN: return GL_MIN;
    case D3D11_BLEND_OP_MAX: return GL_MAX;
  }
  return kInvalid;
}

// BORDER reads the border colour that Translate sets on the sampler. MIRROR_ONCE mirrors about
// zero a single time and then clamps to the edge.
GLenum Address(D3D11_TEXTURE_ADDRESS_MODE m) {
  switch (m) {
    case D3D11_TEXTURE_ADDRESS_WRAP: return GL_REPEAT;
    case D3D11_TEXTURE_ADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3D11_TEXTURE_ADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3D11_TEXTURE_ADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    case D3D11_TEXTURE_ADDRESS_MIRROR_ONCE: return GL_MIRROR_CLAMP_TO_EDGE;
  }
  return kInvalid;
}

// True for the two factors that read the constant colour, which is set apart from the blend state.
bool IsBlendFactor(D3D11_BLEND b) { return b == D3D11_BLEND_BLEND_FACTOR || b == D3D11_BLEND_INV_BLEND_FACTOR; }

}  // namespace

// --- defaults ---------------------------------------------------------------------

D3D11_RASTERIZER_DESC DefaultRasterizerDesc() {
  // The values are positional, so they follow the field order of D3D11_RASTERIZER_DESC. The one
  // TRUE is DepthClipEnable; the zeros before it are the bias, its clamp and the slope-scaled
  // bias.
  return {D3D11_FILL_SOLID, D3D11_CULL_BACK, FALSE, 0, 0.0f, 0.0f, TRUE, FALSE, FALSE, FALSE};
}

// IndependentBlendEnable stays FALSE, so Create reads only the first target. All of them are
// filled so that a caller who turns the flag on starts from valid factors, as zero is not a valid
// D3D11_BLEND value.
D3D11_BLEND_DESC DefaultBlendDesc() {
  D3D11_BLEND_DESC d{};
  for (auto& t : d.RenderTarget)
    t = {FALSE, D3D11_BLEND_ONE, D3D11_BLEND_ZERO, D3D11_BLEND_OP_ADD, D3D11_BLEND_ONE, D3D11_BLEND_ZERO,
         D3D11_BLEND_OP_ADD, D3D11_COLOR_WRITE_ENABLE_ALL};
  return d;
}

// Depth test on with LESS and writes enabled, stencil off. The faces still need valid operations,
// because Create checks them even with the stencil test disabled.
D3D11_DEPTH_STENCIL_DESC DefaultDepthStencilDesc() {
  const D3D11_DEPTH_STENCILOP_DESC face{D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP,
                                        D3D11_COMPARISON_ALWAYS};
  return {TRUE, D3D11_DEPTH_WRITE_MASK_ALL, D3D11_COMPARISON_LESS, FALSE, 0xff, 0xff, face, face};
}

// The LOD range spans all finite floats, so it clamps nothing. The anisotropy of 1 and the NEVER
// comparison have no effect with this filter, which has neither the anisotropic nor the comparison
// bit.
D3D11_SAMPLER_DESC DefaultSamplerDesc() {
  return {D3D11_FILTER_MIN_MAG_MIP_LINEAR,
          D3D11_TEXTURE_ADDRESS_CLAMP,
          D3D11_TEXTURE_ADDRESS_CLAMP,
          D3D11_TEXTURE_ADDRESS_CLAMP,
          0.0f,
          1,
          D3D11_COMPARISON_NEVER,
          {1.0f, 1.0f, 1.0f, 1.0f},
          -D3D11_FLOAT32_MAX,
          D3D11_FLOAT32_MAX};
}

// --- rasterizer -----------------------------------------------------------------

D3D11RasterizerState::D3D11RasterizerState(D3D11Device* device, const D3D11_RASTERIZER_DESC& d)
    : ID3D11RasterizerState(kRasterizerInterfaces, device), desc(d) {}

// Checks the description, then stores its GL equivalents in the object. No GL state is set here
// and no GL object is made. The object is allocated after the last check, so a refusal has nothing
// to release.
HRESULT D3D11RasterizerState::Create(D3D11Device* device, const D3D11_RASTERIZER_DESC& d, D3D11RasterizerState** out) {
  const char* call = "CreateRasterizerState";
  if (d.FillMode != D3D11_FILL_SOLID && d.FillMode != D3D11_FILL_WIREFRAME)
    return Fail(E_INVALIDARG, call, "fill mode %u", unsigned(d.FillMode));
  // The range test relies on NONE, FRONT and BACK being consecutive values from 1 to 3, so a
  // zero-filled description is refused.
  if (d.CullMode < D3D11_CULL_NONE || d.CullMode > D3D11_CULL_BACK)
    return Fail(E_INVALIDARG, call, "cull mode %u", unsigned(d.CullMode));
  // The extension is needed only for a non-zero clamp; a clamp of 0 means none and works without
  // it.
  if (d.DepthBiasClamp != 0.0f && !epoxy_has_gl_extension("GL_ARB_polygon_offset_clamp"))
    return Fail(E_NOTIMPL, call, "a depth-bias clamp needs GL_ARB_polygon_offset_clamp");
  auto* s = new D3D11RasterizerState(device, d);
  s->cull = d.CullMode != D3D11_CULL_NONE;
  // CULL_NONE also ends up as GL_BACK here, so `cullFace` means something only while `cull` is
  // true.
  s->cullFace = d.CullMode == D3D11_CULL_FRONT ? GL_FRONT : GL_BACK;
  // The upper-left clip origin already turns GL's winding test round, so the
  // flag passes straight through (front = clockwise on screen by default).
  s->frontFace = d.FrontCounterClockwise ? GL_CCW : GL_CW;
  s->polygonMode = d.FillMode == D3D11_FILL_WIREFRAME ? GL_LINE : GL_FILL;
  // The sense is reversed: turning off Direct3D's depth clipping corresponds to turning on GL's
  // depth clamp, which keeps geometry beyond the near and far planes and clamps its depth.
  s->depthClamp = !d.DepthClipEnable;
  s->scissor = d.ScissorEnable != FALSE;
  // Either bias turns the offset on. A clamp by itself does not, as there would be nothing to
  // clamp.
  s->offset = d.DepthBias != 0 || d.SlopeScaledDepthBias != 0.0f;
  // A 24-bit depth buffer: one Direct3D bias unit is one GL offset unit.
  s->offsetFactor = d.SlopeScaledDepthBias;
  // The integer bias becomes a float, which is exact up to 2^24 in magnitude and rounded beyond
  // that.
  s->offsetUnits = float(d.DepthBias);
  s->offsetClamp = d.DepthBiasClamp;
  // Direct3D draws alpha-antialiased lines when multisampling is off.
  s->lineSmooth = d.AntialiasedLineEnable && !d.MultisampleEnable;
  *out = s;
  return S_OK;
}

// --- blend ------------------------------------------------------------------------

D3D11BlendState::D3D11BlendState(D3D11Device* device, const D3D11_BLEND_DESC& d)
    : ID3D11BlendState(kBlendInterfaces, device), desc(d) {}

// Holds no GL object, so unlike the sampler state it needs no current context to go away.
D3D11BlendState::~D3D11BlendState() = default;

// Translates into a local array first and allocates the state only when each target has passed, so
// a refusal part-way through leaves nothing behind.
HRESULT D3D11BlendState::Create(D3D11Device* device, const D3D11_BLEND_DESC& d, D3D11BlendState** out) {
  const char* call = "CreateBlendState";
  if (d.AlphaToCoverageEnable) return Fail(E_NOTIMPL, call, "alpha-to-coverage is not supported");
  Target targets[kMaxTargets];
  bool factor = false;
  for (int i = 0; i < kMaxTargets; ++i) {
    // Without independent blending each entry is a copy of target 0, and the description's other
    // entries are neither used nor checked. With it, entry i comes from RenderTarget[i], and one
    // bad entry refuses the whole state.
    const D3D11_RENDER_TARGET_BLEND_DESC& t = d.RenderTarget[d.IndependentBlendEnable ? i : 0];
    Target& g = targets[i];
    g.enable = t.BlendEnable != FALSE;
    // The four channel bits make up 0xf. A mask of 0x1f has a bit beyond them and is refused by
    // the next line.
    g.writeMask = t.RenderTargetWriteMask & D3D11_COLOR_WRITE_ENABLE_ALL;
    if (t.RenderTargetWriteMask & ~D3D11_COLOR_WRITE_ENABLE_ALL) return Fail(E_INVALIDARG, call, "write mask 0x%x", t.RenderTargetWriteMask);
    // Direct3D checks the factors whether or not blending is on.
    g.srcRgb = BlendFactor(t.SrcBlend, false);
    g.dstRgb = BlendFactor(t.DestBlend, false);
    g.srcAlpha = BlendFactor(t.SrcBlendAlpha, true);
    g.dstAlpha = BlendFactor(t.DestBlendAlpha, true);
    g.opRgb = BlendOp(t.BlendOp);
    g.opAlpha = BlendOp(t.BlendOpAlpha);
    // Comparing with 0 would not do here, because GL_ZERO is a valid factor with that value.
    if (g.srcRgb == kInvalid || g.dstRgb == kInvalid || g.srcAlpha == kInvalid || g.dstAlpha == kInvalid ||
        g.opRgb == kInvalid || g.opAlpha == kInvalid)
      return Fail(E_INVALIDARG, call, "render target %d: an unknown blend factor or operation", i);
    // Counts only targets with blending on, so a constant factor named by a disabled target does
    // not make the state depend on the blend colour.
    if (g.enable && (IsBlendFactor(t.SrcBlend) || IsBlendFactor(t.DestBlend) || IsBlendFactor(t.SrcBlendAlpha) ||
                     IsBlendFactor(t.DestBlendAlpha)))
      factor = true;
  }
  auto* s = new D3D11BlendState(device, d);
  std::copy(targets, targets + 8, s->targets);
  s->usesBlendFactor = factor;
  *out = s;
  return S_OK;
}

// --- depth-stencil ------------------------------------------------------------------

D3D11DepthStencilState::D3D11DepthStencilState(D3D11Device* device, const D3D11_DEPTH_STENCIL_DESC& d)
    : ID3D11DepthStencilState(kDepthInterfaces, device), desc(d) {}

// Nothing to release: the state is plain values.
D3D11DepthStencilState::~D3D11DepthStencilState() = default;

// Checks the depth function and both stencil faces whatever the enable flags say. A caller that
// wants depth only must still fill in valid stencil operations, for instance by starting from
// DefaultDepthStencilDesc.
HRESULT D3D11DepthStencilState::Create(D3D11Device* device, const D3D11_DEPTH_STENCIL_DESC& d,
                                       D3D11DepthStencilState** out) {
  const char* call = "CreateDepthStencilState";
  if (d.DepthWriteMask != D3D11_DEPTH_WRITE_MASK_ZERO && d.DepthWriteMask != D3D11_DEPTH_WRITE_MASK_ALL)
    return Fail(E_INVALIDARG, call, "depth write mask %u", unsigned(d.DepthWriteMask));
  const GLenum depthFunc = Comparison(d.DepthFunc);
  Face faces[2];
  // Index 0 is the front face and index 1 the back, both here and in the finished state's `faces`.
  const D3D11_DEPTH_STENCILOP_DESC* sources[2] = {&d.FrontFace, &d.BackFace};
  for (int i = 0; i < 2; ++i) {
    // Positional again, and in a different order from the source: the Direct3D structure has the
    // comparison last, while Face is filled with it first.
    faces[i] = {Comparison(sources[i]->StencilFunc), StencilOp(sources[i]->StencilFailOp),
                StencilOp(sources[i]->StencilDepthFailOp), StencilOp(sources[i]->StencilPassOp)};
    if (faces[i].func == kInvalid || faces[i].fail == kInvalid || faces[i].depthFail == kInvalid ||
        faces[i].pass == kInvalid)
      return Fail(E_INVALIDARG, call, "%s face: an unknown stencil function or operation", i ? "back" : "front");
  }
  if (depthFunc == kInvalid) return Fail(E_INVALIDARG, call, "depth function %u", unsigned(d.DepthFunc));
  auto* s = new D3D11DepthStencilState(device, d);
  // With the depth test off Direct3D writes no depth either; GL's disabled
  // depth test does the same.
  s->depthTest = d.DepthEnable != FALSE;
  // Taken from the write mask alone, so it can be true while depthTest is false.
  s->depthWrite = d.DepthWriteMask == D3D11_DEPTH_WRITE_MASK_ALL;
  s->depthFunc = depthFunc;
  s->stencil = d.StencilEnable != FALSE;
  s->faces[0] = faces[0];
  s->faces[1] = faces[1];
  // The read mask applies to both the reference and the stored stencil value before the
  // comparison; the write mask limits which stencil bits can change.
  s->readMask = d.StencilReadMask;
  s->writeMask = d.StencilWriteMask;
  *out = s;
  return S_OK;
}

// --- sampler ------------------------------------------------------------------------

// The bits a D3D11_FILTER value is made of.
constexpr unsigned kFilterMipLinear = 0x01;
// One bit per choice, where a clear bit means point sampling. For example 0x94 is 0x80 + 0x10 +
// 0x04: comparison, linear minification and magnification, and point sampling between mip levels.
constexpr unsigned kFilterMagLinear = 0x04;
constexpr unsigned kFilterMinLinear = 0x10;
constexpr unsigned kFilterAnisotropicBit = 0x40;
constexpr unsigned kFilterComparisonBit = 0x80;
constexpr unsigned kFilterAllLinear = kFilterMipLinear | kFilterMagLinear | kFilterMinLinear;
constexpr unsigned kFilterKnownBits = kFilterAllLinear | kFilterAnisotropicBit | kFilterComparisonBit;
// Ties the bits above to the Direct3D enumeration: the three linear bits add up to 0x15, and with
// the anisotropic and comparison bits to 0xd5.
static_assert(kFilterAllLinear == D3D11_FILTER_MIN_MAG_MIP_LINEAR && kFilterKnownBits == D3D11_FILTER_COMPARISON_ANISOTROPIC);
constexpr UINT kMaxAnisotropy = 16;

// Create calls this twice: with sampler 0 to check the description, then with the real name to
// apply it. All checks must stay ahead of the first GL call, so that the second pass cannot stop
// half-way through setting a sampler.
HRESULT D3D11SamplerState::Translate(const D3D11_SAMPLER_DESC& d, GLuint sampler) {
  const char* call = "CreateSamplerState";
  const unsigned filter = d.Filter;
  // Refuses bits outside 0xd5, which includes the minimum and maximum reduction filters, whose
  // values start at 0x100.
  if (filter & ~kFilterKnownBits) return Fail(E_INVALIDARG, call, "filter 0x%x", filter);
  const bool anisotropic = (filter & kFilterAnisotropicBit) != 0;
  // The anisotropic filters also carry all three linear bits: 0x55 passes, while a bare 0x40 is
  // refused.
  if (anisotropic && (filter & kFilterAllLinear) != kFilterAllLinear)
    return Fail(E_INVALIDARG, call, "filter 0x%x", filter);
  const bool mipLinear = filter & kFilterMipLinear, magLinear = filter & kFilterMagLinear,
             minLinear = filter & kFilterMinLinear;
  const bool comparison = filter & kFilterComparisonBit;
  const GLenum u = Address(d.AddressU), v = Address(d.AddressV), w = Address(d.AddressW);
  if (u == kInvalid || v == kInvalid || w == kInvalid) return Fail(E_INVALIDARG, call, "an unknown address mode");
  // MaxAnisotropy is looked at only for anisotropic filters, so other samplers may leave it at 0.
  if (anisotropic && (d.MaxAnisotropy < 1 || d.MaxAnisotropy > kMaxAnisotropy))
    return Fail(E_INVALIDARG, call, "anisotropy %u", d.MaxAnisotropy);
  // In the same way, ComparisonFunc may hold anything unless the comparison bit is set.
  if (comparison && Comparison(d.ComparisonFunc) == kInvalid) return Fail(E_INVALIDARG, call, "comparison %u", d.ComparisonFunc);
  // Infinite values pass; only NaN is refused, as it has no place in an ordering of LOD limits.
  if (std::isnan(d.MinLOD) || std::isnan(d.MaxLOD) || std::isnan(d.MipLODBias))
    return Fail(E_INVALIDARG, call, "a NaN level-of-detail value");
  if (sampler == 0) return S_OK;  // validation only
  // Direct3D filters have no form without mipmaps, so a GL mipmap filter is always chosen. Filter
  // 0x14, linear with point mips, becomes GL_LINEAR_MIPMAP_NEAREST: the first word is the filter
  // within a level, the last the choice between levels.
  const GLenum minFilter = minLinear ? (mipLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                                     : (mipLinear ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
  glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GLint(minFilter));
  glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GLint(u));
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GLint(v));
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, GLint(w));
  glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, d.MipLODBias);
  // Direct3D takes any LOD range; GL's floats hold D3D11_FLOAT32_MAX as it is.
  glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, d.MinLOD);
  glSamplerParameterf(sampler, GL_TEXTURE_MAX_LOD, d.MaxLOD);
  glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, d.BorderColor);
  // Left alone otherwise, since a new GL sampler starts at 1.0, which means no anisotropic
  // filtering.
  if (anisotropic) glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY, float(d.MaxAnisotropy));
  // With the comparison mode on, a depth texture lookup returns the result of comparing against
  // the shader's reference value instead of the stored depth.
  glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_MODE, comparison ? GL_COMPARE_REF_TO_TEXTURE : GL_NONE);
  if (comparison) glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_FUNC, GLint(Comparison(d.ComparisonFunc)));
  return S_OK;
}

D3D11SamplerState::D3D11SamplerState(D3D11Device* device, const D3D11_SAMPLER_DESC& d)
    : ID3D11SamplerState(kSamplerInterfaces, device), desc(d) {}

// The device's context is made current first because the sampler name belongs to it.
D3D11SamplerState::~D3D11SamplerState() {
  device_->MakeCurrent();
  device_->DeleteSampler(sampler);
}

// Checks before creating anything, so a bad description costs neither a context switch nor a GL
// sampler.
HRESULT D3D11SamplerState::Create(D3D11Device* device, const D3D11_SAMPLER_DESC& d, D3D11SamplerState** out) {
  HRESULT hr = Translate(d, 0);
  if (FAILED(hr)) return hr;
  device->MakeCurrent();
  auto* s = new D3D11SamplerState(device, d);
  glCreateSamplers(1, &s->sampler);
  // The result can be ignored: the same description passed the same checks just above, and nothing
  // after them returns a failure.
  Translate(d, s->sampler);
  *out = s;
  return S_OK;
}

}  // namespace d3d11

// --- interface methods ----------------------------------------------------------------

void ID3D11RasterizerState::GetDesc(D3D11_RASTERIZER_DESC* desc) {
  // Gives back the description as the caller passed it, not the translated GL values. A null
  // pointer is ignored, here and in the three methods below.
  if (desc) *desc = d3d11::D3D11RasterizerState::From(this)->desc;
}
void ID3D11BlendState::GetDesc(D3D11_BLEND_DESC* desc) {
  if (desc) *desc = d3d11::D3D11BlendState::From(this)->desc;
}
void ID3D11DepthStencilState::GetDesc(D3D11_DEPTH_STENCIL_DESC* desc) {
  if (desc) *desc = d3d11::D3D11DepthStencilState::From(this)->desc;
}
void ID3D11SamplerState::GetDesc(D3D11_SAMPLER_DESC* desc) {
  if (desc) *desc = d3d11::D3D11SamplerState::From(this)->desc;
}

namespace {
// The path shared by the four state types: clear the out-pointer, check the description pointer,
// ask whether creation is refused, then leave value checks to Created::Create. With a null `out`
// the state is still fully checked and built, then released with S_FALSE.
template <class Created, class Interface, class Desc>
HRESULT CreateState(ID3D11Device* self, const Desc* desc, Interface** out, d3d11::CreationKind kind,
                    const char* call) {
  d3d11::NullOut(out);
  if (desc == nullptr) return d3d11::Fail(E_INVALIDARG, call, "no description");
  if (d3d11::CreationRefused(kind, call)) return E_OUTOFMEMORY;
  Created* created = nullptr;
  HRESULT hr = Created::Create(d3d11::D3D11Device::From(self), *desc, &created);
  if (FAILED(hr)) return hr;
  return d3d11::HandOut(created, out);
}
}  // namespace

// Only the concrete class has to be named; the interface and description types are deduced from
// the arguments.
HRESULT ID3D11Device::CreateRasterizerState(const D3D11_RASTERIZER_DESC* desc, ID3D11RasterizerState** state) {
  return CreateState<d3d11::D3D11RasterizerState>(this, desc, state, d3d11::CreationKind::RasterizerState,
                                                  "CreateRasterizerState");
}
HRESULT ID3D11Device::CreateBlendState(const D3D11_BLEND_DESC* desc, ID3D11BlendState** state) {
  return CreateState<d3d11::D3D11BlendState>(this, desc, state, d3d11::CreationKind::BlendState,
                                             "CreateBlendState");
}
HRESULT ID3D11Device::CreateDepthStencilState(const D3D11_DEPTH_STENCIL_DESC* desc, ID3D11DepthStencilState** state) {
  return CreateState<d3d11::D3D11DepthStencilState>(this, desc, state, d3d11::CreationKind::DepthStencilState,
                                                    "CreateDepthStencilState");
}
HRESULT ID3D11Device::CreateSamplerState(const D3D11_SAMPLER_DESC* desc, ID3D11SamplerState** state) {
  return CreateState<d3d11::D3D11SamplerState>(this, desc, state, d3d11::CreationKind::SamplerState,
                                               "CreateSamplerState");
}
