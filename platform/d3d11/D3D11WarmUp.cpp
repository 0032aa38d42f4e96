// Warming shader combinations while the program loads (see D3D11Device.h).
#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/d3d11/D3D11Context.h"
#include "platform/d3d11/D3D11Device.h"
#include "platform/d3d11/D3D11Shader.h"
#include "platform/d3d11/D3D11State.h"
#include "platform/d3d11/D3D11Texture.h"

namespace d3d11 {
namespace {

constexpr GLsizei kWarmSize = 4;
// A software GL compiles each state variant of a program anew (about half a
// second for the largest shaders of the show on llvmpipe without its disk
// cache, milliseconds with it); this caps what one pipeline may add to
// loading, all its texture assignments together.
constexpr double kPipelineBudgetMs = 6000.0;

using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool PowerOfTwo(std::uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

// The primitive a geometry shader takes in, from its GLSL.
GLenum GeometryInput(const std::string& glsl) {
  if (glsl.find("layout(triangles)") != std::string::npos) return GL_TRIANGLES;
  if (glsl.find("layout(lines)") != std::string::npos) return GL_LINES;
  return GL_POINTS;
}

// What a blend or depth-stencil state changes in GL; states equal in it need
// only one warm-up draw.
struct BlendKey {
  bool enable;
  GLenum factors[4], ops[2];
  std::uint8_t mask;
  bool operator==(const BlendKey&) const = default;
};
BlendKey KeyOf(const D3D11BlendState& s) {
  const D3D11BlendState::Target& t = s.targets[0];
  BlendKey k{t.enable, {0, 0, 0, 0}, {0, 0}, t.writeMask};
  if (t.enable) k = {true, {t.srcRgb, t.dstRgb, t.srcAlpha, t.dstAlpha}, {t.opRgb, t.opAlpha}, t.writeMask};
  return k;
}
struct DepthKey {
  bool test, write, stencil;
  GLenum func;
  D3D11DepthStencilState::Face faces[2];
  bool operator==(const DepthKey& o) const {
    return test == o.test && write == o.write && stencil == o.stencil && func == o.func &&
           std::memcmp(faces, o.faces, sizeof faces) == 0;
  }
};
DepthKey KeyOf(const D3D11DepthStencilState& s) {
  DepthKey k{s.depthTest, s.depthTest && s.depthWrite, s.stencil, s.depthTest ? s.depthFunc : 0, {}};
  if (s.stencil) std::memcpy(k.faces, s.faces, sizeof k.faces);
  return k;
}

template <class State>
std::vector<State*> Distinct(const std::vector<State*>& states, const State* skip) {
  std::vector<State*> out;
  for (State* s : states) {
    if (s == skip) continue;
    bool seen = false;
    for (State* o : out) seen = seen || KeyOf(*o) == KeyOf(*s);
    if (!seen) out.push_back(s);
  }
  if (out.empty() && skip) out.push_back(const_cast<State*>(skip));  // nothing else to draw with
  return out;
}

// The texture slots a pipeline samples, each with whether it is read as a cube.
struct SlotUse {
  std::uint32_t slot;
  bool cube;
};
std::vector<SlotUse> TextureSlots(const WarmPipeline& p) {
  std::vector<SlotUse> out;
  for (const ShaderStage* s : {p.vertex, p.geometry, p.pixel}) {
    if (!s) continue;
    for (const shadercode::SamplerPair& pair : s->code.samplers) {
      bool seen = false;
      for (const SlotUse& u : out) seen = seen || u.slot == pair.textureSlot;
      if (!seen) out.push_back({pair.textureSlot, pair.cube});
    }
  }
  return out;
}

// Kinds 0 and 1: the zero textures, of the loaded pictures' kind.
void AddZeroKinds(WarmUpState& warm, GLuint zero2D, GLuint zeroCube) {
  if (!warm.kinds.empty()) return;
  warm.kinds.push_back({{GL_RGBA8, false, true, true, true}, zero2D, false});
  warm.kinds.push_back({{GL_RGBA8, true, true, true, true}, zeroCube, false});
}

}  // namespace

void D3D11Device::NoteShaderCreated(const ShaderStage* stage) {
  switch (stage->code.stage) {
    case shadercode::Stage::Vertex:
      // The wrapper before this one is complete: warm it with its samplers.
      warm_.collecting = false;
      FlushWarmUp();
      lastVertex_ = stage;
      lastGeometry_ = lastPixel_ = nullptr;
      break;
    case shadercode::Stage::Geometry: lastGeometry_ = stage; break;
    case shadercode::Stage::Pixel: lastPixel_ = stage; break;
  }
}

void D3D11Device::ForgetShaderNote(const ShaderStage* stage) {
  if (lastVertex_ == stage) lastVertex_ = nullptr;
  if (lastGeometry_ == stage) lastGeometry_ = nullptr;
  if (lastPixel_ == stage) lastPixel_ = nullptr;
  auto uses = [stage](const WarmPipeline& p) {
    return p.vertex == stage || p.geometry == stage || p.pixel == stage;
  };
  warm_.pipelines.erase(std::remove_if(warm_.pipelines.begin(), warm_.pipelines.end(), uses), warm_.pipelines.end());
}

void D3D11Device::ForgetLayout(const D3D11InputLayout* layout) {
  auto uses = [layout](const WarmPipeline& p) { return p.layout == layout; };
  warm_.pipelines.erase(std::remove_if(warm_.pipelines.begin(), warm_.pipelines.end(), uses), warm_.pipelines.end());
}

void D3D11Device::NoteState(D3D11BlendState* blend) { blendStates_.push_back(blend); }
void D3D11Device::NoteState(D3D11DepthStencilState* depth) { depthStates_.push_back(depth); }

void D3D11Device::NoteSampler(const D3D11SamplerState* sampler) {
  if (!warm_.collecting || warm_.pipelines.empty()) return;
  // A wrapper may build several pixel shaders for its vertex shader: they all
  // sample with its samplers.
  const ShaderStage* vertex = warm_.pipelines.back().vertex;
  for (auto p = warm_.pipelines.rbegin(); p != warm_.pipelines.rend() && p->vertex == vertex; ++p)
    p->samplers.push_back(sampler);
}

void D3D11Device::ForgetState(const void* state) {
  blendStates_.erase(std::remove(blendStates_.begin(), blendStates_.end(), state), blendStates_.end());
  depthStates_.erase(std::remove(depthStates_.begin(), depthStates_.end(), state), depthStates_.end());
  for (WarmPipeline& p : warm_.pipelines)
    std::replace(p.samplers.begin(), p.samplers.end(), static_cast<const D3D11SamplerState*>(state),
                 static_cast<const D3D11SamplerState*>(nullptr));
}

void D3D11Device::NoteTextureView(const D3D11ShaderResourceView& view) {
  const D3D11Texture2D& t = *view.texture;
  const UINT first = view.cube ? view.desc.TextureCube.MostDetailedMip : view.desc.Texture2D.MostDetailedMip;
  const UINT levels = view.cube ? view.desc.TextureCube.MipLevels : view.desc.Texture2D.MipLevels;
  const UINT mips = levels == UINT(-1) ? t.desc.MipLevels - first : levels;
  // Views are not made by a shader wrapper: the last one is complete.
  warm_.collecting = false;
  warm_.pending = warm_.pending || !warm_.pipelines.empty();
  const FormatInfo* format = FindFormat(view.desc.Format);
  if (!format) return FlushWarmUp();
  AddZeroKinds(warm_, zero2D_, zeroCube_);
  WarmTextureKey key{format->internalFormat, view.cube, PowerOfTwo(t.MipWidth(first)), PowerOfTwo(t.MipHeight(first)),
                     mips > 1};
  for (const WarmTextureKind& k : warm_.kinds)
    if (k.key == key) return FlushWarmUp();
  if (warm_.kinds.size() > 255) return FlushWarmUp();  // assignments name kinds in a byte
  // A stand-in of the same kind: 4 (a power of two) or 3 texels a side.
  WarmTextureKind kind{key, 0, true, format->pixelType == GL_FLOAT || format->pixelType == GL_HALF_FLOAT};
  const GLsizei w = key.potWidth ? 4 : 3, h = key.cube ? w : (key.potHeight ? 4 : 3);
  MakeCurrent();
  glCreateTextures(key.cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, 1, &kind.texture);
  glTextureStorage2D(kind.texture, key.mipped ? 2 : 1, key.internalFormat, w, h);
  warm_.kinds.push_back(kind);
  warm_.pending = true;
  FlushWarmUp();
}

void D3D11Device::WarmUp(const shadercode::ShaderCode& vertexCode, D3D11InputLayout* layout,
                         const std::vector<std::uint32_t>& strides) {
  if (!lastVertex_ || !lastPixel_ || lastVertex_->code.glsl != vertexCode.glsl) return;
  WarmPipeline p;
  p.vertex = lastVertex_;
  p.geometry = lastGeometry_;
  p.pixel = lastPixel_;
  p.layout = layout;
  p.slotMask = layout->slotMask;
  p.strides = strides;
  warm_.pipelines.push_back(std::move(p));
  warm_.collecting = true;
  warm_.pending = true;
}

void D3D11Device::FlushWarmUp() {
  if (!warm_.pending || warm_.holding || warm_.pipelines.empty()) return;
  AddZeroKinds(warm_, zero2D_, zeroCube_);
  warm_.pending = false;
  const size_t collectingIndex = warm_.pipelines.size() - 1;
  for (size_t i = 0; i < warm_.pipelines.size(); ++i) {
    // The last pipeline waits for its samplers while they are being made.
    if (warm_.collecting && i == collectingIndex) {
      warm_.pending = true;
      continue;
    }
    WarmPipelineNow(warm_.pipelines[i]);
  }
}

void D3D11Device::WarmPipelineNow(WarmPipeline& p) {
  if (p.spentMs > kPipelineBudgetMs) return;
  const std::vector<SlotUse> slots = TextureSlots(p);
  // The assignments not drawn yet: every slot of the pictures' kind, then each
  // slot in turn of every other kind of its dimension, float kinds (render
  // textures, which composition passes and shadow lookups read) before the
  // other pictures, so that the budget covers them first.
  std::vector<std::vector<std::uint8_t>> assignments;
  std::vector<std::uint8_t> base(slots.size());
  for (size_t s = 0; s < slots.size(); ++s) base[s] = slots[s].cube ? 1 : 0;
  assignments.push_back(base);
  for (bool floats : {true, false})
    for (size_t s = 0; s < slots.size(); ++s)
      for (size_t k = 2; k < warm_.kinds.size(); ++k) {
        const WarmTextureKey& key = warm_.kinds[k].key;
        if (key.cube != slots[s].cube || warm_.kinds[k].floating != floats) continue;
        std::vector<std::uint8_t> a = base;
        a[s] = std::uint8_t(k);
        assignments.push_back(a);
      }
  auto done = [&p](const std::vector<std::uint8_t>& a) {
    return std::find(p.warmed.begin(), p.warmed.end(), a) != p.warmed.end();
  };
  assignments.erase(std::remove_if(assignments.begin(), assignments.end(), done), assignments.end());
  if (assignments.empty()) return;

  MakeCurrent();
  if (!warm_.framebuffers[0]) {
    const GLenum formats[2] = {GL_RGBA32F, GL_RGBA8};
    glCreateTextures(GL_TEXTURE_2D, 2, warm_.targets);
    glCreateTextures(GL_TEXTURE_2D, 1, &warm_.depth);
    glTextureStorage2D(warm_.depth, 1, GL_DEPTH24_STENCIL8, kWarmSize, kWarmSize);
    glCreateFramebuffers(2, warm_.framebuffers);
    for (int i = 0; i < 2; ++i) {
      glTextureStorage2D(warm_.targets[i], 1, formats[i], kWarmSize, kWarmSize);
      glNamedFramebufferTexture(warm_.framebuffers[i], GL_COLOR_ATTACHMENT0, warm_.targets[i], 0);
      glNamedFramebufferTexture(warm_.framebuffers[i], GL_DEPTH_STENCIL_ATTACHMENT, warm_.depth, 0);
    }
  }
  const auto start = Clock::now();
  GlState& gl = state_;
  const ShaderStage* stages[3] = {p.vertex, p.geometry, p.pixel};
  gl.BindPipeline(Pipeline(p.vertex, p.geometry, p.pixel));
  const GLuint vertexArray = p.layout->vertexArray;
  gl.BindVertexArray(vertexArray);
  for (std::uint32_t mask = p.slotMask; mask; mask &= mask - 1) {
    const int slot = __builtin_ctz(mask);
    glVertexArrayVertexBuffer(vertexArray, GLuint(slot), zeroVertices_, 0, GLsizei(p.strides[slot]));
    // The layout may have drawn already: its next draw binds its buffers again.
    p.layout->bindings[slot] = D3D11InputLayout::Binding{};
  }
  for (const ShaderStage* s : stages) {
    if (!s) continue;
    for (const shadercode::ConstantBuffer& cb : s->code.constantBuffers)
      gl.BindUniformBuffer(int(cb.binding), zeroVertices_, 0, 65536);
    for (const shadercode::SamplerPair& pair : s->code.samplers) {
      const D3D11SamplerState* sampler = pair.samplerSlot < p.samplers.size() ? p.samplers[pair.samplerSlot] : nullptr;
      gl.BindSampler(int(pair.unit), sampler ? sampler->sampler : defaultSampler_);
    }
  }
  const float rect[4] = {0, 0, float(kWarmSize), float(kWarmSize)};
  gl.Viewport(0, rect, 0.0f, 1.0f);
  gl.Enable(GL_CULL_FACE, false);
  gl.Enable(GL_SCISSOR_TEST, false);
  const GLenum mode = p.geometry ? GeometryInput(p.geometry->code.glsl) : GL_TRIANGLES;
  const float factor[4] = {1, 1, 1, 1};
  // The context's own defaults stand for null states, which the program does
  // not draw with once it has states of its own; states that differ only
  // where GL does not look count once. Only the usual pairings: opaque with
  // depth writes or no depth, blended with read-only or no depth.
  const auto blends = Distinct(blendStates_, static_cast<const D3D11BlendState*>(context_->defaultBlend_));
  const auto depths = Distinct(depthStates_, static_cast<const D3D11DepthStencilState*>(context_->defaultDepthStencil_));
  struct Pair {
    D3D11BlendState* blend;
    D3D11DepthStencilState* depth;
  };
  std::vector<Pair> pairs;
  for (D3D11BlendState* blend : blends)
    for (D3D11DepthStencilState* depth : depths) {
      const bool blended = blend->targets[0].enable;
      const bool writes = depth->depthTest && depth->depthWrite;
      if (blended ? !writes : (writes || !depth->depthTest)) pairs.push_back({blend, depth});
    }
  if (pairs.empty()) pairs.push_back({blends[0], depths[0]});

  for (const std::vector<std::uint8_t>& a : assignments) {
    for (const ShaderStage* s : stages) {
      if (!s) continue;
      for (const shadercode::SamplerPair& pair : s->code.samplers)
        for (size_t i = 0; i < slots.size(); ++i)
          if (slots[i].slot == pair.textureSlot) gl.BindTexture(int(pair.unit), warm_.kinds[a[i]].texture);
    }
    for (int f = 0; f < 2; ++f)
      for (const Pair& pair : pairs) {
        gl.BindDrawFramebuffer(warm_.framebuffers[f]);
        ApplyBlendState(gl, *pair.blend, factor);
        ApplyDepthStencilState(gl, *pair.depth, 1);
        glDrawArrays(mode, 0, 3);
        ++warm_.draws;
      }
    glFinish();  // the compiles happen here; the budget needs them to have happened
    p.warmed.push_back(a);
    if (p.spentMs + MsSince(start) > kPipelineBudgetMs) break;
  }
  // The VAO's bindings and the whole shadowed state now differ from what the
  // context recorded.
  glFinish();
  const double spent = MsSince(start);
  p.spentMs += spent;
  warm_.totalMs += spent;
  context_->dirty_ = D3D11DeviceContext::kDirtyAll;
}

void D3D11Device::ReleaseWarmUp() {
  for (const WarmTextureKind& k : warm_.kinds)
    if (k.owned) glDeleteTextures(1, &k.texture);
  warm_.kinds.clear();
  warm_.pipelines.clear();
  glDeleteFramebuffers(2, warm_.framebuffers);
  glDeleteTextures(2, warm_.targets);
  glDeleteTextures(1, &warm_.depth);
}

}  // namespace d3d11
