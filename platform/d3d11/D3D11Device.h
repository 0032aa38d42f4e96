// The device: owns the GL context and everything shared by the objects it
// creates (the upload ring, the zero textures that stand for null views, the
// caches of program pipelines and framebuffers, the GL state shadow), and the
// immediate context.
//
// Lifetime: every object the device creates keeps it alive through a private
// reference, as Direct3D does; the device, its caches and the GL context go
// when its own count and the private references are all gone.
//
// Warm-up: see WarmUp.h.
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
class ProgramCache;
class SplitDrawer;
class D3D11RenderTargetView;
class D3D11DepthStencilView;
class D3D11BlendState;
class D3D11DepthStencilState;
class D3D11SamplerState;
class D3D11ShaderResourceView;
struct ShaderStage;
class WarmUp;

class D3D11Device final : public ID3D11Device {
 public:
  // Makes a GL context on the SDL window behind `window` (headless when there
  // is none) and the device on it. Null when no OpenGL 4.5 core context can
  // be had. `debug` (D3D11_CREATE_DEVICE_DEBUG): D3D11DebugLayer.h.
  static D3D11Device* Create(HWND window, bool debug = false);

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
  // Linked programs kept between runs (made at the first shader).
  ProgramCache& Programs();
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

  // The debug layer (D3D11DebugLayer.cpp): live children, leak report.
  bool Debug() const { return debug_; }
  void AddChild(ID3D11DeviceChild* child);
  void RemoveChild(ID3D11DeviceChild* child);
  unsigned ReportLeaks() const;
  static std::vector<D3D11Device*>& Alive();

  // Worker contexts and targets of split draws (SplitDraw.h), made at the
  // first.
  SplitDrawer& Split();
  SplitDrawer* SplitIfMade() { return split_.get(); }

  // The warm-up (WarmUp.h): told of the objects it needs as they come and
  // go, and of every draw.
  WarmUp& Warm() { return *warm_; }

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
  std::unique_ptr<ProgramCache> programs_;
  D3D11DeviceContext* context_ = nullptr;
  std::uint64_t nextId_ = 0;
  std::uint32_t childRefs_ = 0;
  bool publicReleased_ = false;
  bool debug_ = false;
  ID3D11DeviceChild* children_ = nullptr;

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

  std::unique_ptr<WarmUp> warm_;
  std::unique_ptr<SplitDrawer> split_;
  GLuint zeroVertices_ = 0;
};

}  // namespace d3d11
