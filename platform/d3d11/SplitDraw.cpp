#include "platform/d3d11/SplitDraw.h"

#include <algorithm>

#include "platform/d3d11/D3D11Context.h"
#include "platform/d3d11/D3D11Device.h"
#include "platform/d3d11/D3D11DrawSkip.h"
#include "platform/d3d11/D3D11Log.h"
#include "platform/d3d11/SplitDrawer.h"

namespace d3d11 {
namespace {

constexpr int kMostWorkers = 15;

bool ExactColourFormat(GLenum internalFormat) {
  return internalFormat == GL_RGBA8 || internalFormat == GL_RGBA16F || internalFormat == GL_RGBA32F;
}

// The target's colour format, 0 when the view is not a whole 2D texture's
// first level in the texture's own format.
GLenum TargetFormat(const D3D11RenderTargetView& view) {
  const D3D11Texture2D& t = *view.texture;
  if (t.target != GL_TEXTURE_2D || view.mip != 0 || !t.format) return 0;
  if (view.desc.Format != DXGI_FORMAT_UNKNOWN && view.desc.Format != t.desc.Format) return 0;
  return t.format->internalFormat;
}

const char* Refusal(const D3D11DeviceContext& c, const SplitDraw& draw) {
  if (c.Topology() != GL_TRIANGLES) return "not a triangle list";
  if (!c.IndexBuffer()) return "no index buffer";
  for (int i = 0; i < kStages; ++i) {
    const ShaderStage* s = c.StageState(i).shader;
    if (s && !s->code.samplers.empty()) return "a stage reads textures";
  }
  if (!c.StageState(0).shader) return "no vertex shader";
  if (c.TargetCount() != 1 || !c.Target(0) || !c.DepthView()) return "not one colour target with a depth buffer";
  if (!ExactColourFormat(TargetFormat(*c.Target(0)))) return "the colour format does not read back exactly";
  const D3D11Texture2D& depth = *c.DepthView()->texture;
  if (depth.target != GL_TEXTURE_2D || c.DepthView()->mip != 0 || !depth.format ||
      depth.format->internalFormat != GL_DEPTH24_STENCIL8)
    return "the depth buffer is not a 24-bit depth texture";
  const D3D11Texture2D& colour = *c.Target(0)->texture;
  if (colour.desc.Width != depth.desc.Width || colour.desc.Height != depth.desc.Height)
    return "colour and depth differ in size";
  const D3D11BlendState& b = c.Blend();
  if (b.targets[0].enable || b.targets[0].writeMask != 0xf) return "blending or a partial write mask";
  const D3D11DepthStencilState& d = c.DepthStencil();
  if (!d.depthTest || !d.depthWrite || d.depthFunc != GL_LESS) return "the depth test is not LESS with writes";
  if (d.stencil && !draw.stencilUnread) return "the stencil is on and read later";
  const D3D11RasterizerState& r = c.Rasterizer();
  if (r.scissor) return "scissor test";
  if (c.ViewportCount() != 1) return "not one viewport";
  if ((c.SampleMask() & 1u) == 0) return "sample mask";
  return nullptr;
}

SplitSnapshot Snapshot(const D3D11DeviceContext& c, const SplitDraw& draw) {
  SplitSnapshot s;
  for (int i = 0; i < kStages; ++i) {
    const ShaderStage* stage = c.StageState(i).shader;
    s.programs[i] = stage ? stage->program : 0;
    s.stageIds[i] = stage ? stage->id : 0;
    if (!stage) continue;
    for (std::uint32_t mask = stage->usedConstantBuffers; mask; mask &= mask - 1) {
      const int slot = __builtin_ctz(mask);
      const int binding = int(shadercode::UniformBinding(shadercode::Stage(i), std::uint32_t(slot)));
      const D3D11Buffer* b = c.StageState(i).constants[slot];
      if (b)
        s.uniforms.push_back({binding, b->Name(), b->Offset(), GLsizeiptr(b->desc.ByteWidth)});
      else
        s.uniforms.push_back({binding, 0, 0, 0});
    }
  }
  if (const D3D11InputLayout* l = c.InputLayout()) {
    s.format = &l->format;
    s.formatHash = l->formatHash;
    s.slotMask = l->slotMask;
    for (std::uint32_t mask = l->slotMask; mask; mask &= mask - 1) {
      const int slot = __builtin_ctz(mask);
      const D3D11DeviceContext::VertexBuffer& v = c.VertexBufferIn(UINT(slot));
      // An empty slot reads zeros, as on the device's context.
      if (v.buffer)
        s.streams[slot] = {v.buffer->Name(), v.buffer->Offset() + GLintptr(v.offset), GLsizei(v.stride)};
      else
        s.streams[slot] = {c.Device().ZeroVertexBuffer(), 0, 0};
    }
  }
  s.rasterizer = &c.Rasterizer();
  s.depthStencil = &c.DepthStencil();
  const D3D11_VIEWPORT& v = c.Viewport(0);
  const float viewport[6] = {v.TopLeftX, v.TopLeftY, v.Width, v.Height, v.MinDepth, v.MaxDepth};
  std::copy(viewport, viewport + 6, s.viewport);
  s.topology = c.Topology();
  s.indexBuffer = c.IndexBuffer()->Name();
  s.indexType = c.IndexType();
  s.indexOffset = c.IndexBuffer()->Offset() + GLintptr(c.IndexOffset()) + GLintptr(draw.startIndex) * c.IndexSize();
  s.indexCount = GLsizei(draw.indexCountPerInstance);
  s.baseVertex = draw.baseVertex;
  s.instancesPerFlush = draw.instancesPerFlush;
  return s;
}

// The device's own part, in the caller's batches, may leave this many
// instance-pixels of them queued in the driver (the bins of a batch grow with
// the pixels its triangles cover). Its first wait also waits for the scene
// drawn before the split draw, so at 1280 x 720 the swarm's part (three
// batches) goes without one. A part too large for that (at 1920 x 1080 it
// would keep about 75 MB of bins in two of the caller's batches) goes in the
// workers' small batches instead, one drawing while the next is sent.
constexpr double kDeviceQueuedInstancePixels = 4.0 * 500 * 1280 * 720;

struct DeviceBatches {
  GLuint perFlush;
  int inFlight;
};

DeviceBatches DeviceBatchesFor(GLuint callerPerFlush, GLuint count, UINT width, UINT height) {
  const GLuint perFlush = callerPerFlush ? callerPerFlush : count;
  const double batch = std::max(1.0, double(perFlush) * width * height);
  const int inFlight = std::max(1, int(kDeviceQueuedInstancePixels / batch));
  if ((count + perFlush - 1) / std::max(1u, perFlush) <= GLuint(inFlight)) return {perFlush, inFlight};
  return {SmallBatchInstances(GLsizei(width), GLsizei(height), callerPerFlush), 1};
}

}  // namespace

SplitDrawer::~SplitDrawer() {
  workers_.reset();
  ReleaseSplitTargets(targets);
}

void SplitDrawer::Presented() {
  if (drewThisFrame_) {
    idlePresents_ = 0;
  } else {
    if (targets.colour) ReleaseSplitTargets(targets);
    if (workers_ && ++idlePresents_ >= kIdlePresentsBeforeRelease) workers_.reset();
  }
  drewThisFrame_ = false;
}

SplitWorkers* SplitDrawer::Workers(int count) {
  if (!workers_ && !refused_) {
    workers_ = SplitWorkers::Create(count);
    refused_ = !workers_;
  }
  return workers_.get();
}

const char* SplitRefusal(ID3D11DeviceContext* context, const SplitDraw& draw) {
  return Refusal(*D3D11DeviceContext::From(context), draw);
}

bool DrawIndexedInstancedSplit(ID3D11DeviceContext* context, const SplitDraw& draw) {
  D3D11DeviceContext& c = *D3D11DeviceContext::From(context);
  if (draw.workers < 1 || draw.instanceCount < 2 || draw.indexCountPerInstance == 0 || DrawsSkipped(context))
    return false;
  if (Refusal(c, draw) != nullptr) return false;
  D3D11Device& device = c.Device();
  device.MakeCurrent();
  SplitDrawer& split = device.Split();
  SplitWorkers* workers = split.Workers(std::min(draw.workers, kMostWorkers));
  if (!workers) return false;
  if (!c.Prepare()) return false;

  // One part per context, the device's own first, as even as can be.
  const int parts = std::min<int>(std::min(workers->Count(), draw.workers) + 1, int(draw.instanceCount));
  split.Drew();
  const D3D11Texture2D& colour = *c.Target(0)->texture;
  const std::uint64_t generation = split.targets.generation;
  if (!EnsureSplitTargets(split.targets, colour.format->internalFormat, GLsizei(colour.desc.Width),
                          GLsizei(colour.desc.Height), parts - 1))
    return false;
  // What the workers read is either written by the CPU through the upload
  // ring's coherent mapping or made long before; only new targets are GL work
  // of this context that they must see done. A fence would also wait for
  // every draw before this one, which on software GL is the whole scene.
  if (split.targets.generation != generation)
    glFinish();
  else
    glFlush();
  const SplitSnapshot s = Snapshot(c, draw);
  std::vector<SplitPart> workerParts;
  GLuint first[kMostWorkers + 2] = {};
  for (int i = 0; i <= parts; ++i)
    first[i] = draw.startInstance + GLuint(std::uint64_t(draw.instanceCount) * std::uint64_t(i) / std::uint64_t(parts));
  for (int i = 1; i < parts; ++i) workerParts.push_back({first[i], first[i + 1] - first[i], i - 1});
  workers->Start(s, split.targets, workerParts);
  const DeviceBatches own =
      DeviceBatchesFor(draw.instancesPerFlush, first[1] - first[0], colour.desc.Width, colour.desc.Height);
  DrawSplitInstances(s, first[0], first[1] - first[0], own.perFlush, own.inFlight);
  const bool drawn = workers->Wait();
  if (drawn && split.merge.Draw(split.targets, parts - 1, device.State(), device.EmptyVertexArray())) {
    // The merge set its own pipeline, vertex array, texture and fixed state.
    c.ReapplyAll();
  } else {
    // Exact either way: the rest in order on the device's context.
    static bool warned = false;
    if (!warned) Warn("SplitDraw", "a worker could not draw its part; the device drew it");
    warned = true;
    const DeviceBatches rest =
        DeviceBatchesFor(draw.instancesPerFlush, first[parts] - first[1], colour.desc.Width, colour.desc.Height);
    DrawSplitInstances(s, first[1], first[parts] - first[1], rest.perFlush, rest.inFlight);
  }
  return true;
}

}  // namespace d3d11
