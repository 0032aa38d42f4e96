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
// it for every new combination of blend, depth-stencil, target and texture
// formats (llvmpipe: up to half a second each on a cold shader cache). So
// CreateInputLayout, which a wrapper calls right after creating its shaders,
// warms the pipeline of that vertex shader with the geometry and pixel shaders
// created after it: one small off-screen draw per distinct blend and
// depth-stencil state that exists by then, with a depth buffer, RGBA32F
// targets first and then RGBA8, the usual pairings first, within a budget of
// 750 ms per pipeline. Combinations beyond that (other texture formats, a
// budget that ran out) compile at their first draw; Mesa keeps compiled
// variants on disk, so later runs find them.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3d11/D3D11.h"
#include "platform/d3d11/GlState.h"
#include "platform/d3d11/ShaderCode.h"
#include "platform/d3d11/UploadRing.h"
#include "platform/dxgi/GlContext.h"

namespace d3d11 {

class D3D11Buffer;
class D3D11DeviceContext;
class D3D11RenderTargetView;
class D3D11DepthStencilView;
class D3D11BlendState;
class D3D11DepthStencilState;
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
  void WarmUp(const shadercode::ShaderCode& vertexCode, GLuint vertexArray, std::uint32_t slotMask,
              const std::vector<std::uint32_t>& strides);
  void NoteState(D3D11BlendState* blend);
  void NoteState(D3D11DepthStencilState* depth);
  void ForgetState(const void* state);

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
  GLuint warmTargets_[2] = {0, 0};
  GLuint warmDepth_ = 0;
  GLuint warmFramebuffers_[2] = {0, 0};
  GLuint zeroVertices_ = 0;
};

}  // namespace d3d11
