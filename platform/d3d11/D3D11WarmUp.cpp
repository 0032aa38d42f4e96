// Warming shader combinations while the program loads (see D3D11Device.h).
#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/d3d11/D3D11Context.h"
#include "platform/d3d11/D3D11Device.h"
#include "platform/d3d11/D3D11Shader.h"

namespace d3d11 {
namespace {

constexpr GLsizei kWarmSize = 4;
// A software GL compiles each state variant of a program anew (about half a
// second for the largest shaders of the show on llvmpipe without its disk
// cache, milliseconds with it); this caps what one combination may add to
// loading.
constexpr std::chrono::milliseconds kWarmBudget{750};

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

}  // namespace

void D3D11Device::NoteShaderCreated(const ShaderStage* stage) {
  switch (stage->code.stage) {
    case shadercode::Stage::Vertex:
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
}

void D3D11Device::NoteState(D3D11BlendState* blend) { blendStates_.push_back(blend); }
void D3D11Device::NoteState(D3D11DepthStencilState* depth) { depthStates_.push_back(depth); }

void D3D11Device::ForgetState(const void* state) {
  blendStates_.erase(std::remove(blendStates_.begin(), blendStates_.end(), state), blendStates_.end());
  depthStates_.erase(std::remove(depthStates_.begin(), depthStates_.end(), state), depthStates_.end());
}

void D3D11Device::WarmUp(const shadercode::ShaderCode& vertexCode, GLuint vertexArray, std::uint32_t slotMask,
                         const std::vector<std::uint32_t>& strides) {
  if (!lastVertex_ || !lastPixel_ || lastVertex_->code.glsl != vertexCode.glsl) return;
  MakeCurrent();
  if (!warmFramebuffers_[0]) {
    const GLenum formats[2] = {GL_RGBA32F, GL_RGBA8};
    glCreateTextures(GL_TEXTURE_2D, 2, warmTargets_);
    glCreateTextures(GL_TEXTURE_2D, 1, &warmDepth_);
    glTextureStorage2D(warmDepth_, 1, GL_DEPTH24_STENCIL8, kWarmSize, kWarmSize);
    glCreateFramebuffers(2, warmFramebuffers_);
    for (int i = 0; i < 2; ++i) {
      glTextureStorage2D(warmTargets_[i], 1, formats[i], kWarmSize, kWarmSize);
      glNamedFramebufferTexture(warmFramebuffers_[i], GL_COLOR_ATTACHMENT0, warmTargets_[i], 0);
      glNamedFramebufferTexture(warmFramebuffers_[i], GL_DEPTH_STENCIL_ATTACHMENT, warmDepth_, 0);
    }
  }
  GlState& gl = state_;
  const ShaderStage* stages[3] = {lastVertex_, lastGeometry_, lastPixel_};
  gl.BindPipeline(Pipeline(lastVertex_, lastGeometry_, lastPixel_));
  gl.BindVertexArray(vertexArray);
  for (std::uint32_t mask = slotMask; mask; mask &= mask - 1) {
    const int slot = __builtin_ctz(mask);
    glVertexArrayVertexBuffer(vertexArray, GLuint(slot), zeroVertices_, 0, GLsizei(strides[slot]));
  }
  for (int s = 0; s < 3; ++s) {
    if (!stages[s]) continue;
    for (const shadercode::ConstantBuffer& cb : stages[s]->code.constantBuffers)
      gl.BindUniformBuffer(int(cb.binding), zeroVertices_, 0, 65536);
    for (const shadercode::SamplerPair& pair : stages[s]->code.samplers) {
      gl.BindTexture(int(pair.unit), ZeroTexture(pair.cube));
      gl.BindSampler(int(pair.unit), defaultSampler_);
    }
  }
  const float rect[4] = {0, 0, float(kWarmSize), float(kWarmSize)};
  gl.Viewport(0, rect, 0.0f, 1.0f);
  gl.Enable(GL_CULL_FACE, false);
  gl.Enable(GL_SCISSOR_TEST, false);
  const GLenum mode = lastGeometry_ ? GeometryInput(lastGeometry_->code.glsl) : GL_TRIANGLES;
  const float factor[4] = {1, 1, 1, 1};
  // The context's own defaults stand for null states, which the program does
  // not draw with once it has states of its own; states that differ only where GL does not look count once.
  const auto blends = Distinct(blendStates_, static_cast<const D3D11BlendState*>(context_->defaultBlend_));
  const auto depths = Distinct(depthStates_, static_cast<const D3D11DepthStencilState*>(context_->defaultDepthStencil_));
  // The usual pairings first (opaque with depth writes or no depth, blended
  // with read-only or no depth), float targets before the back buffer's
  // format, so that the budget covers the likely ones.
  struct Combination {
    int rank;
    GLuint framebuffer;
    D3D11BlendState* blend;
    D3D11DepthStencilState* depth;
  };
  std::vector<Combination> combinations;
  for (int f = 0; f < 2; ++f)
    for (D3D11BlendState* blend : blends)
      for (D3D11DepthStencilState* depth : depths) {
        const bool blended = blend->targets[0].enable;
        const bool writes = depth->depthTest && depth->depthWrite;
        const bool usual = blended ? !writes : (writes || !depth->depthTest);
        combinations.push_back({f * 2 + (usual ? 0 : 1), warmFramebuffers_[f], blend, depth});
      }
  std::stable_sort(combinations.begin(), combinations.end(),
                   [](const Combination& a, const Combination& b) { return a.rank < b.rank; });
  const auto start = std::chrono::steady_clock::now();
  for (const Combination& c : combinations) {
    gl.BindDrawFramebuffer(c.framebuffer);
    ApplyBlendState(gl, *c.blend, factor);
    ApplyDepthStencilState(gl, *c.depth, 1);
    glDrawArrays(mode, 0, 3);
    glFinish();  // the compile happens here; the budget needs it to have happened
    if (std::chrono::steady_clock::now() - start > kWarmBudget) break;
  }
  // The VAO's bindings and the whole shadowed state now differ from what the
  // context recorded.
  glFinish();
  context_->dirty_ = D3D11DeviceContext::kDirtyAll;
}

}  // namespace d3d11
