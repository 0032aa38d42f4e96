// The device: owns the GL context and everything shared by the objects it
// creates (the upload ring, the zero textures that stand for null views, the
// caches of program pipelines and framebuffers, the GL state shadow), and the
// immediate context.
//
// Lifetime: every object the device creates keeps it alive through a private
// reference, as Direct3D does; the device, its caches and the GL context go
// when its own count and the private references are all gone.
//
// Warm-up: shader stages are compiled and linked (separable programs) when
// they are created. A program pipeline per vertex/geometry/pixel combination
// is made at its first draw, and a software GL then also compiles a variant of
// it for every new combination of blend, depth-stencil, target format and, per
// sampled texture, sampler state, format, cube or 2D, power-of-two sides and
// mip levels (llvmpipe: up to half a second each on a cold shader cache). So
// the device warms while the program loads: CreateInputLayout, which a wrapper
// calls right after creating its shaders, notes the pipeline of that vertex
// shader with the geometry and pixel shaders created after it, and the
// samplers created next are taken as the wrapper's own, in slot order. Every
// kind of texture a shader-resource view shows (format, cube, power-of-two
// sides, mips) gets a tiny stand-in of the same kind. Pending pipelines and
// kinds are warmed when the next vertex shader or view is created: one small
// off-screen draw per texture assignment (every slot the kind a loaded picture
// has, then each slot in turn every other kind), RGBA32F and RGBA8 targets,
// and the usual blend/depth pairings (opaque with depth writes or none,
// blended with read-only depth or none), within a time budget per pipeline.
// The zero textures for null views are of the loaded pictures' kind (RGBA8,
// power-of-two, mipped), so that a material without a texture draws with the
// same variant as one with. Combinations beyond that compile at their first
// draw; Mesa keeps compiled variants on disk, so later runs find them.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3d11/D3D11.h"
#include "platform/d3d11/GlState.h"
#include "platform/d3d11/ShaderCode.h"
#include "platform/d3d11/UploadRing.h"
#include "platform/d3d11/D3D11WarmUp.h"
#include "platform/dxgi/GlContext.h"

namespace d3d11 {

class D3D11Buffer;
class D3D11DeviceContext;
class D3D11RenderTargetView;
class D3D11DepthStencilView;
class D3D11BlendState;
class D3D11DepthStencilState;
class D3D11SamplerState;
class D3D11ShaderResourceView;
struct ShaderStage;

class D3D11Device final : public ID3D11Device {
 public:
  // Makes a GL context on the SDL window behind `window` (headless when there
  // is none) and the device on it. Null when no OpenGL 4.5 core context can
  // be had.
  static D3D11Device* Create(HWND window);

  static D3D11Device* From(ID3D11Device* device) { return static_cast<D3D11Device*>(device); }

  // Every GL call goes through the device's context; with several devices
  // alive, this makes the right one current.
  void MakeCurrent() {
    if (current_ != this) MakeCurrentSlow();
  }

  dxgi::GlContext& Gl() { return *gl_; }
  GlState& State() { return state_; }
  UploadRing& Ring() { return *ring_; }
  D3D11DeviceContext& Context() { return *context_; }
  std::uint64_t NextId() { return ++nextId_; }

  // Zero textures bound for null views (Direct3D reads 0 where GL would read
  // (0, 0, 0, 1) from an unbound unit), and the sampler for a null sampler.
  GLuint ZeroTexture(bool cube) const { return cube ? zeroCube_ : zero2D_; }
  GLuint DefaultSampler() const { return defaultSampler_; }
  GLuint EmptyVertexArray() const { return emptyVertexArray_; }
  // 64 KiB of zeros for vertex slots without a buffer (bound with stride 0).
  GLuint ZeroVertexBuffer() const { return zeroVertices_; }
  GLint UniformAlignment() const { return uniformAlignment_; }

  // Dynamic buffers whose content lives in the ring.
  void AddRingBuffer(D3D11Buffer* buffer);
  void RemoveRingBuffer(D3D11Buffer* buffer);

  // Cached program pipeline of a stage combination (null stages allowed).
  GLuint Pipeline(const ShaderStage* vs, const ShaderStage* gs, const ShaderStage* ps);
  void ForgetShader(std::uint64_t id);
  // Cached framebuffer of a set of views.
  GLuint Framebuffer(D3D11RenderTargetView* const* targets, UINT count, D3D11DepthStencilView* depth);
  void ForgetView(std::uint64_t id);

  // Deleting GL objects through these keeps the state shadow honest.
  void DeleteTexture(GLuint name);
  void DeleteBuffer(GLuint name);
  void DeleteSampler(GLuint name);
  void DeleteFramebuffer(GLuint name);
  void DeleteVertexArray(GLuint name);

  // Private references held by the objects the device created.
  void AddChildRef() { ++childRefs_; }
  void ReleaseChildRef();

  // The warm-up bookkeeping (see above).
  void NoteShaderCreated(const ShaderStage* stage);
  void ForgetShaderNote(const ShaderStage* stage);
  void WarmUp(const shadercode::ShaderCode& vertexCode, D3D11InputLayout* layout,
              const std::vector<std::uint32_t>& strides);
  void NoteState(D3D11BlendState* blend);
  void NoteState(D3D11DepthStencilState* depth);
  void NoteSampler(const D3D11SamplerState* sampler);
  void ForgetState(const void* state);
  void NoteTextureView(const D3D11ShaderResourceView& view);
  // The warm-up waits, on a device with a swap chain, for its first Present,
  // so that a loading picture is on screen before the slow part.
  void NoteSwapChain() { warm_.holding = true; }
  void NotePresent() { warm_.holding = false; }
  // Samplers made from now on belong to no pipeline; warms what is pending.
  void EndWarmUpNotes() {
    warm_.collecting = false;
    FlushWarmUp();
  }
  void ForgetLayout(const D3D11InputLayout* layout);
  // Time the warm-up has spent and its draws, for benchmarks and tests.
  const WarmUpState& WarmUpStats() const { return warm_; }

 private:
  D3D11Device();
  ~D3D11Device() override;
  void OnFinalRelease() override;
  void MakeCurrentSlow();
  bool Setup();
  void Relocate(std::uint32_t segment);

  static D3D11Device* current_;

  std::unique_ptr<dxgi::GlContext> gl_;
  GlState state_;
  std::unique_ptr<UploadRing> ring_;
  D3D11DeviceContext* context_ = nullptr;
  std::uint64_t nextId_ = 0;
  std::uint32_t childRefs_ = 0;
  bool publicReleased_ = false;

  GLuint zero2D_ = 0, zeroCube_ = 0, defaultSampler_ = 0, emptyVertexArray_ = 0;
  GLint uniformAlignment_ = 256;

  std::vector<D3D11Buffer*> ringBuffers_;

  struct PipelineEntry {
    std::uint64_t vs, gs, ps;
    GLuint pipeline;
  };
  std::vector<PipelineEntry> pipelines_;

  struct FramebufferEntry {
    std::uint64_t targets[kMaxTargets];
    std::uint64_t depth;
    GLuint framebuffer;
  };
  std::vector<FramebufferEntry> framebuffers_;

  // Warm-up notes: the last vertex shader created and the stages after it.
  const ShaderStage* lastVertex_ = nullptr;
  const ShaderStage* lastGeometry_ = nullptr;
  const ShaderStage* lastPixel_ = nullptr;
  std::vector<D3D11BlendState*> blendStates_;
  std::vector<D3D11DepthStencilState*> depthStates_;
  WarmUpState warm_;
  void FlushWarmUp();
  void WarmPipelineNow(WarmPipeline& p);
  void ReleaseWarmUp();
  GLuint zeroVertices_ = 0;
};

}  // namespace d3d11
