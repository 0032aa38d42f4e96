// The immediate context: applying the recorded state to GL, and the draws.
#include <algorithm>
#include <cmath>

#include "platform/d3d11/D3D11Context.h"
#include "platform/d3d11/D3D11Device.h"
#include "platform/d3d11/D3D11Log.h"
#include "platform/d3d11/WarmUp.h"

namespace d3d11 {

// Looks the framebuffer up again when its dirty bit is set and otherwise returns the cached name,
// so a clear and the draw after it can share one lookup. With no colour target and no depth view
// bound the result is 0, nothing is bound, and callers must treat that as having nowhere to
// render.
GLuint D3D11DeviceContext::BindFramebuffer() {
  if (dirty_ & kDirtyFramebuffer) {
    dirty_ &= ~kDirtyFramebuffer;
    bool any = depthView_ != nullptr;
    for (UINT i = 0; i < targetCount_; ++i) any = any || targets_[i];
    framebuffer_ = any ? device_->Framebuffer(targets_, targetCount_, depthView_) : 0;
  }
  if (framebuffer_) device_->State().BindDrawFramebuffer(framebuffer_);
  return framebuffer_;
}

// GL limits rendering to the area common to all attachments, so a clear through the bound
// framebuffer misses whatever lies outside the smallest one. Asking for 1024x1024 while a 512x512
// depth view is bound gives false. With nothing bound the answer is true, so callers must check
// separately that their view is bound.
bool D3D11DeviceContext::BoundViewsCover(std::uint32_t width, std::uint32_t height) const {
  for (UINT i = 0; i < targetCount_; ++i)
    if (const D3D11RenderTargetView* t = targets_[i])
      if (t->texture->MipWidth(t->mip) < width || t->texture->MipHeight(t->mip) < height) return false;
  if (depthView_ && (depthView_->texture->MipWidth(depthView_->mip) < width ||
                     depthView_->texture->MipHeight(depthView_->mip) < height))
    return false;
  return true;
}

void D3D11DeviceContext::ApplyRasterizer() {
  ApplyRasterizerState(device_->State(), rasterizer_ ? *rasterizer_ : *defaultRasterizer_);
}

// Cull face and offset values are sent when their feature is on, because GL ignores them
// otherwise. GL has one offset switch per polygon mode, so the single offset flag has to drive all
// three.
void ApplyRasterizerState(GlState& gl, const D3D11RasterizerState& r) {
  gl.Enable(GL_CULL_FACE, r.cull);
  if (r.cull) gl.CullFace(r.cullFace);
  gl.FrontFace(r.frontFace);
  gl.PolygonMode(r.polygonMode);
  gl.Enable(GL_DEPTH_CLAMP, r.depthClamp);
  gl.Enable(GL_SCISSOR_TEST, r.scissor);
  gl.Enable(GL_POLYGON_OFFSET_FILL, r.offset);
  gl.Enable(GL_POLYGON_OFFSET_LINE, r.offset);
  gl.Enable(GL_POLYGON_OFFSET_POINT, r.offset);
  if (r.offset) gl.PolygonOffset(r.offsetFactor, r.offsetUnits, r.offsetClamp);
  gl.Enable(GL_LINE_SMOOTH, r.lineSmooth);
}

void D3D11DeviceContext::ApplyBlend() {
  ApplyBlendState(device_->State(), blend_ ? *blend_ : *defaultBlend_, blendFactor_);
}

void ApplyBlendState(GlState& gl, const D3D11BlendState& b, const float factor[4]) {
  // Covers every possible target and not just those bound now, so binding more targets later needs
  // no new blend pass.
  for (int i = 0; i < kMaxTargets; ++i) {
    const D3D11BlendState::Target& t = b.targets[i];
    gl.EnableBlend(i, t.enable);
    if (t.enable) {
      gl.BlendFunc(i, t.srcRgb, t.dstRgb, t.srcAlpha, t.dstAlpha);
      gl.BlendEquation(i, t.opRgb, t.opAlpha);
    }
    // Stays outside the enable test because GL applies the colour mask with blending off too.
    gl.ColorMask(i, t.writeMask);
  }
  if (b.usesBlendFactor) gl.BlendColor(factor);
}

void D3D11DeviceContext::ApplyDepthStencil() {
  ApplyDepthStencilState(device_->State(), depthStencil_ ? *depthStencil_ : *defaultDepthStencil_, stencilRef_);
}

void ApplyDepthStencilState(GlState& gl, const D3D11DepthStencilState& d, UINT stencilRef) {
  gl.Enable(GL_DEPTH_TEST, d.depthTest);
  // With the depth test off GL neither compares nor writes depth, so both values can wait until a
  // state turns it on.
  if (d.depthTest) {
    gl.DepthFunc(d.depthFunc);
    gl.DepthMask(d.depthWrite);
  }
  gl.Enable(GL_STENCIL_TEST, d.stencil);
  if (d.stencil) {
    for (int face = 0; face < 2; ++face) {
      const D3D11DepthStencilState::Face& f = d.faces[face];
      // Stencil values have 8 bits here: a reference of 0x1ff is compared as 0xff. The function
      // and operations differ per face, while both faces share the read and write masks.
      gl.StencilFunc(face, f.func, GLint(stencilRef & 0xff), d.readMask);
      gl.StencilOp(face, f.fail, f.depthFail, f.pass);
      gl.StencilMask(face, d.writeMask);
    }
  }
}

void D3D11DeviceContext::ApplyInput() {
  GlState& gl = device_->State();
  // A core profile context refuses draws without a vertex array, even when the vertex shader reads
  // no attributes.
  if (!inputLayout_) {
    gl.BindVertexArray(device_->EmptyVertexArray());
    return;
  }
  D3D11InputLayout& l = *inputLayout_;
  gl.BindVertexArray(l.vertexArray);
  // Clearing the lowest set bit each round visits just the slots the layout reads: mask 0b1010
  // handles slot 1, then slot 3.
  for (std::uint32_t mask = l.slotMask; mask; mask &= mask - 1) {
    const int slot = __builtin_ctz(mask);
    const VertexBuffer& v = vertexBuffers_[slot];
    D3D11InputLayout::Binding want{};
    if (v.buffer) {
      want = {v.buffer->Name(), v.buffer->Offset() + GLintptr(v.offset), GLsizei(v.stride)};
    } else {
      // Direct3D reads zeros from an empty slot.
      want = {device_->ZeroVertexBuffer(), 0, 0};
    }
    // The vertex array object remembers its buffers, so the layout keeps a matching record and
    // skips GL calls that would change nothing. Record and GL call must change together, or a
    // later draw would trust a stale entry.
    D3D11InputLayout::Binding& have = l.bindings[slot];
    if (have.buffer == want.buffer && have.offset == want.offset && have.stride == want.stride) continue;
    have = want;
    glVertexArrayVertexBuffer(l.vertexArray, GLuint(slot), want.buffer, want.offset, want.stride);
  }
}

// Walks the slots the stage's shader uses and leaves other bindings as they are. Without a shader
// the mask is 0 and nothing happens. An empty slot is explicitly unbound, so a buffer from an
// earlier draw cannot show through.
void D3D11DeviceContext::ApplyConstants(int stage) {
  GlState& gl = device_->State();
  const Stage& s = stages_[stage];
  const std::uint32_t used = s.shader ? s.shader->usedConstantBuffers : 0;
  for (std::uint32_t mask = used; mask; mask &= mask - 1) {
    const int slot = __builtin_ctz(mask);
    const int binding = int(shadercode::UniformBinding(shadercode::Stage(stage), std::uint32_t(slot)));
    const D3D11Buffer* b = s.constants[slot];
    if (b)
      gl.BindUniformBuffer(binding, b->Name(), b->Offset(), b->desc.ByteWidth);
    else
      gl.BindUniformBuffer(binding, 0, 0, 0);
  }
}

// Direct3D numbers textures and samplers separately, while a GL unit holds one of each, so the
// loop follows the pairs listed with the shader. A pair of texture slot 2, sampler slot 0 and unit
// 3 puts both objects on unit 3.
void D3D11DeviceContext::ApplyResources(int stage) {
  GlState& gl = device_->State();
  const Stage& s = stages_[stage];
  if (!s.shader) return;
  for (const shadercode::SamplerPair& pair : s.shader->code.samplers) {
    const D3D11ShaderResourceView* view = s.resources[pair.textureSlot];
    const D3D11SamplerState* sampler = s.samplers[pair.samplerSlot];
    // The fallback matches the kind the shader reads, and it stays in place for an empty slot as
    // well as for a view of the wrong kind.
    GLuint texture = device_->ZeroTexture(pair.cube);
    if (view) {
      if (view->cube == pair.cube) {
        texture = view->name;
      } else {
        static bool warned = false;  // once: this would repeat every frame
        if (!warned)
          Warn("Draw", "t%u is bound as a %s view but read as a %s; it reads zero", pair.textureSlot,
               view->cube ? "cube" : "2D", pair.cube ? "cube" : "2D texture");
        warned = true;
      }
    }
    gl.BindTexture(int(pair.unit), texture);
    gl.BindSampler(int(pair.unit), sampler ? sampler->sampler : device_->DefaultSampler());
  }
}

// Must succeed before any draw call. Each early return comes before the dirty bits are taken, so a
// rejected draw leaves its pending state for the next one. Once the poll has asked for skipping,
// drawsSkipped stays set here and the poll is not called again while it is; the clears test the
// same flag.
bool D3D11DeviceContext::Prepare() {
  if (!drawsSkipped && drawPoll != nullptr && drawPoll()) drawsSkipped = true;
  if (drawsSkipped) return false;
  device_->MakeCurrent();
  if (topology_ == kNoTopology || !stages_[0].shader) return false;
  // A single-sampled target only has sample 0.
  if ((sampleMask_ & 1u) == 0) return false;
  if (!BindFramebuffer()) return false;
  GlState& gl = device_->State();
  // Taken after BindFramebuffer, which tests and clears its own bit in dirty_. The local copy then
  // decides what gets applied below.
  const std::uint32_t dirty = dirty_;
  dirty_ = 0;
  if (dirty & kDirtyPipeline)
    gl.BindPipeline(device_->Pipeline(stages_[0].shader, stages_[1].shader, stages_[2].shader));
  if (dirty & kDirtyRasterizer) ApplyRasterizer();
  if (dirty & kDirtyViewports) {
    for (UINT i = 0; i < viewportCount_; ++i) {
      const D3D11_VIEWPORT& v = viewports_[i];
      const float rect[4] = {v.TopLeftX, v.TopLeftY, v.Width, v.Height};
      gl.Viewport(int(i), rect, v.MinDepth, v.MaxDepth);
    }
  }
  if ((dirty & kDirtyScissors) && rasterizer_ && rasterizer_->scissor) {
    for (UINT i = 0; i < scissorCount_; ++i) {
      const D3D11_RECT& r = scissors_[i];
      // GL rejects negative sizes, so an inverted rectangle such as left 30, right 10 becomes
      // width 0 and lets no pixel through.
      gl.Scissor(int(i), r.left, r.top, std::max(0, r.right - r.left), std::max(0, r.bottom - r.top));
    }
  }
  if (dirty & kDirtyBlend) ApplyBlend();
  if (dirty & kDirtyDepthStencil) ApplyDepthStencil();
  if (dirty & kDirtyInput) ApplyInput();
  // The index buffer attachment is part of the vertex array, so switching layouts needs this step
  // even when the index buffer stayed the same. The layout's elementBuffer records what is
  // attached and saves repeated calls.
  if (dirty & (kDirtyIndexBuffer | kDirtyInput)) {
    if (inputLayout_) {
      const GLuint name = indexBuffer_ ? indexBuffer_->Name() : 0;
      if (inputLayout_->elementBuffer != name) {
        inputLayout_->elementBuffer = name;
        glVertexArrayElementBuffer(inputLayout_->vertexArray, name);
      }
    } else if (indexBuffer_) {
      glVertexArrayElementBuffer(device_->EmptyVertexArray(), indexBuffer_->Name());
    }
  }
  // Each stage has its own bit, found by shifting: stage 2 tests kDirtyConstants << 2.
  for (int stage = 0; stage < kStages; ++stage) {
    if (dirty & (kDirtyConstants << stage)) ApplyConstants(stage);
    if (dirty & (kDirtyResources << stage)) ApplyResources(stage);
  }
  device_->Warm().Drawing(*this);
  return true;
}

}  // namespace d3d11

using d3d11::D3D11DeviceContext;

namespace {
D3D11DeviceContext& Self(ID3D11DeviceContext* c) { return *D3D11DeviceContext::From(c); }

// With an element buffer attached GL reads this pointer as a byte offset into it. A buffer offset
// of 256, an index offset of 64 and start index 10 with 2-byte indices give 256 + 64 + 20 = 340.
// The product is formed in GLintptr so that a large start index does not wrap at 32 bits on 64-bit
// builds.
const void* IndexPointer(const D3D11DeviceContext& c, UINT startIndex) {
  const GLintptr base = c.IndexBuffer()->Offset() + GLintptr(c.IndexOffset());
  return reinterpret_cast<const void*>(base + GLintptr(startIndex) * GLintptr(c.IndexSize()));
}
}  // namespace

// Empty draws leave before Prepare, so they neither apply state nor use up dirty bits.
void ID3D11DeviceContext::Draw(UINT vertexCount, UINT startVertex) {
  D3D11DeviceContext& c = Self(this);
  if (vertexCount == 0 || !c.Prepare()) return;
  glDrawArrays(c.topology_, GLint(startVertex), GLsizei(vertexCount));
}

// The index buffer is tested up front because IndexPointer dereferences it. GL adds baseVertex to
// each index after fetching it, so it may be negative.
void ID3D11DeviceContext::DrawIndexed(UINT indexCount, UINT startIndex, INT baseVertex) {
  D3D11DeviceContext& c = Self(this);
  if (indexCount == 0 || !c.indexBuffer_ || !c.Prepare()) return;
  glDrawElementsBaseVertex(c.topology_, GLsizei(indexCount), c.indexType_, IndexPointer(c, startIndex), baseVertex);
}

void ID3D11DeviceContext::DrawInstanced(UINT vertexCountPerInstance, UINT instanceCount, UINT startVertex,
                                        UINT startInstance) {
  D3D11DeviceContext& c = Self(this);
  if (vertexCountPerInstance == 0 || instanceCount == 0 || !c.Prepare()) return;
  glDrawArraysInstancedBaseInstance(c.topology_, GLint(startVertex), GLsizei(vertexCountPerInstance),
                                    GLsizei(instanceCount), startInstance);
}

// startInstance shifts which per-instance vertex data is fetched; the instance number the shader
// sees still starts at 0, in GL as in Direct3D.
void ID3D11DeviceContext::DrawIndexedInstanced(UINT indexCountPerInstance, UINT instanceCount, UINT startIndex,
                                               INT baseVertex, UINT startInstance) {
  D3D11DeviceContext& c = Self(this);
  if (indexCountPerInstance == 0 || instanceCount == 0 || !c.indexBuffer_ || !c.Prepare()) return;
  glDrawElementsInstancedBaseVertexBaseInstance(c.topology_, GLsizei(indexCountPerInstance), c.indexType_,
                                                IndexPointer(c, startIndex), GLsizei(instanceCount), baseVertex,
                                                startInstance);
}
