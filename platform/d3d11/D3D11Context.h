// The immediate context. Setters record the Direct3D state (holding a
// reference to every bound object, as Direct3D does) and mark what changed;
// a draw applies the changed parts to GL through the state shadow, which skips
// whatever GL already has.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>

#include "platform/d3d11/D3D11.h"
#include "platform/d3d11/D3D11Buffer.h"
#include "platform/d3d11/D3D11Shader.h"
#include "platform/d3d11/D3D11State.h"
#include "platform/d3d11/D3D11Texture.h"
#include "platform/d3d11/FlushThrottle.h"
#include "platform/d3d11/GlState.h"

namespace d3d11 {

constexpr int kStages = kShaderStages;
constexpr UINT kConstantSlots = D3D11_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT;
constexpr UINT kResourceSlots = D3D11_COMMONSHADER_INPUT_RESOURCE_SLOT_COUNT;
constexpr UINT kSamplerSlots = D3D11_COMMONSHADER_SAMPLER_SLOT_COUNT;
constexpr UINT kVertexSlots = D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT;
// GL_POINTS is 0, so an unset topology needs a value of its own.
constexpr GLenum kNoTopology = 0xffffffffu;

class D3D11DeviceContext final : public ID3D11DeviceContext {
 public:
  explicit D3D11DeviceContext(D3D11Device* device);
  ~D3D11DeviceContext() override;
  static D3D11DeviceContext* From(ID3D11DeviceContext* c) { return static_cast<D3D11DeviceContext*>(c); }
  D3D11Device& Device() const { return *device_; }

  // A dynamic buffer's content moved: rebind it wherever it is bound.
  void OnBufferMoved(const D3D11Buffer& buffer);
  // GL state was changed outside the shadowed draw path (clears, blits):
  // re-apply blend, depth and rasterizer state at the next draw.
  void TouchedFixedFunction() { dirty_ |= kDirtyRasterizer | kDirtyBlend | kDirtyDepthStencil | kDirtyScissors; }
  // Resurrects the context after its last release (GetImmediateContext).
  void Revive();
  static void MarkInternal(ID3D11DeviceChild* a, ID3D11DeviceChild* b, ID3D11DeviceChild* c);

  // The recorded state. Only the context's own files (the interface's
  // implementation) write it; others read it through the accessors below.
  struct Stage {
    ShaderStage* shader = nullptr;
    IUnknown* shaderObject = nullptr;  // referenced
    D3D11Buffer* constants[kConstantSlots] = {};
    D3D11ShaderResourceView* resources[kResourceSlots] = {};
    D3D11SamplerState* samplers[kSamplerSlots] = {};
  };
  struct VertexBuffer {
    D3D11Buffer* buffer = nullptr;
    UINT stride = 0;
    UINT offset = 0;
  };

  const Stage& StageState(int stage) const { return stages_[stage]; }
  const D3D11InputLayout* InputLayout() const { return inputLayout_; }
  const VertexBuffer& VertexBufferIn(UINT slot) const { return vertexBuffers_[slot]; }
  const D3D11Buffer* IndexBuffer() const { return indexBuffer_; }
  GLenum IndexType() const { return indexType_; }
  UINT IndexSize() const { return indexSize_; }
  UINT IndexOffset() const { return indexOffset_; }
  GLenum Topology() const { return topology_; }
  // The bound state objects, or the defaults that stand for null ones.
  const D3D11RasterizerState& Rasterizer() const { return rasterizer_ ? *rasterizer_ : *defaultRasterizer_; }
  const D3D11BlendState& Blend() const { return blend_ ? *blend_ : *defaultBlend_; }
  const D3D11DepthStencilState& DepthStencil() const { return depthStencil_ ? *depthStencil_ : *defaultDepthStencil_; }
  UINT ViewportCount() const { return viewportCount_; }
  const D3D11_VIEWPORT& Viewport(UINT i) const { return viewports_[i]; }
  UINT TargetCount() const { return targetCount_; }
  const D3D11RenderTargetView* Target(UINT i) const { return targets_[i]; }
  const D3D11DepthStencilView* DepthView() const { return depthView_; }
  UINT SampleMask() const { return sampleMask_; }

  // GL state was changed behind the context (by another drawer in its GL
  // context): apply every recorded part at the next draw.
  void ReapplyAll() { dirty_ = kDirtyAll; }
  // The device deleted a framebuffer; the context may be holding it.
  void ForgetFramebuffer(GLuint name) {
    if (framebuffer_ != name) return;
    framebuffer_ = 0;
    dirty_ |= kDirtyFramebuffer;
  }

  // --- implementation of the interface (the .cpp files) ---
  void SetShader(int stage, IUnknown* object, ShaderStage* shader);
  void SetConstantBuffers(int stage, UINT start, UINT count, ID3D11Buffer* const* buffers, const char* call);
  void SetShaderResources(int stage, UINT start, UINT count, ID3D11ShaderResourceView* const* views,
                          const char* call);
  void SetSamplers(int stage, UINT start, UINT count, ID3D11SamplerState* const* samplers, const char* call);
  // Applies the recorded state; false when the draw must be skipped (nothing
  // to draw into, no vertex shader, a sample mask without sample 0).
  bool Prepare();
  void ReleaseAll();
  // Direct3D never lets a texture be read and written at once: binding it as
  // a target unbinds its shader-resource views, and a view of a bound target
  // is bound as null.
  bool IsBoundTarget(const D3D11Texture2D* texture) const;
  void UnbindResourcesOf(const D3D11Texture2D* texture);
  // Binds the recorded render targets now (clears through them).
  GLuint BindFramebuffer();
  // True when every bound view is at least width x height, so that a clear
  // through the bound framebuffer covers a view of that size whole.
  bool BoundViewsCover(std::uint32_t width, std::uint32_t height) const;

  enum : std::uint32_t {
    kDirtyPipeline = 1u << 0,
    kDirtyFramebuffer = 1u << 1,
    kDirtyRasterizer = 1u << 2,
    kDirtyViewports = 1u << 3,
    kDirtyScissors = 1u << 4,
    kDirtyBlend = 1u << 5,
    kDirtyDepthStencil = 1u << 6,
    kDirtyInput = 1u << 7,          // input layout or vertex buffers
    kDirtyIndexBuffer = 1u << 8,
    kDirtyConstants = 1u << 9,      // << stage
    kDirtyResources = 1u << 12,     // << stage
    kDirtyConstantsAllStages = ((1u << kStages) - 1) << 9,
    kDirtyAll = (kDirtyResources << kStages) - 1,
  };
  static_assert(kDirtyResources == kDirtyConstants << kStages, "one constants bit per stage");

  // Draws, clears and presents are dropped (D3D11DrawSkip.h); the recorded
  // state stays dirty and is applied at the next draw that runs.
  bool drawsSkipped = false;
  bool (*drawPoll)() = nullptr;  // asked before each draw; true turns drawsSkipped on
  // Flush keeps at most this many flushed batches queued in the driver.
  static constexpr int kFlushesInFlight = 2;
  FlushThrottle flushes{kFlushesInFlight};

 private:
  // The interface's implementation is the context's own.
  friend class ::ID3D11DeviceContext;

  std::uint32_t dirty_ = kDirtyAll;
  Stage stages_[kStages];
  D3D11InputLayout* inputLayout_ = nullptr;
  VertexBuffer vertexBuffers_[kVertexSlots];
  D3D11Buffer* indexBuffer_ = nullptr;
  GLenum indexType_ = GL_UNSIGNED_SHORT;
  UINT indexSize_ = 2;
  UINT indexOffset_ = 0;
  GLenum topology_ = kNoTopology;
  D3D11RasterizerState* rasterizer_ = nullptr;
  D3D11_VIEWPORT viewports_[kMaxViewports] = {};
  UINT viewportCount_ = 0;
  D3D11_RECT scissors_[kMaxViewports] = {};
  UINT scissorCount_ = 0;
  D3D11RenderTargetView* targets_[kMaxTargets] = {};
  UINT targetCount_ = 0;
  D3D11DepthStencilView* depthView_ = nullptr;
  D3D11BlendState* blend_ = nullptr;
  FLOAT blendFactor_[4] = {1, 1, 1, 1};
  UINT sampleMask_ = 0xffffffffu;
  D3D11DepthStencilState* depthStencil_ = nullptr;
  UINT stencilRef_ = 0;
  GLuint framebuffer_ = 0;  // of the recorded targets, once bound

  // Defaults for null state objects.
  D3D11RasterizerState* defaultRasterizer_ = nullptr;
  D3D11BlendState* defaultBlend_ = nullptr;
  D3D11DepthStencilState* defaultDepthStencil_ = nullptr;

  void OnFinalRelease() override;
  void ApplyRasterizer();
  void ApplyBlend();
  void ApplyDepthStencil();
  void ApplyInput();
  void ApplyConstants(int stage);
  void ApplyResources(int stage);
  bool released_ = false;
};

// Applying one state object to GL (also used by the warm-up).
void ApplyRasterizerState(GlState& gl, const D3D11RasterizerState& r);
void ApplyBlendState(GlState& gl, const D3D11BlendState& b, const float factor[4]);
void ApplyDepthStencilState(GlState& gl, const D3D11DepthStencilState& d, UINT stencilRef);

// Reference-holding assignment for recorded state.
template <class T>
void Hold(T*& slot, T* value) {
  if (slot == value) return;
  if (value) value->AddRef();
  if (slot) slot->Release();
  slot = value;
}

}  // namespace d3d11
