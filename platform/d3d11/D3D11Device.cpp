#include "platform/d3d11/D3D11Device.h"

#include <algorithm>
#include <cstdio>

#include "platform/d3d11/D3D11Buffer.h"
#include "platform/d3d11/D3D11Context.h"
#include "platform/d3d11/D3D11DebugLayer.h"
#include "platform/d3d11/D3D11FaultInjection.h"
#include "platform/d3d11/D3D11Log.h"
#include "platform/d3d11/D3D11Shader.h"
#include "platform/d3d11/D3D11State.h"
#include "platform/d3d11/D3D11Texture.h"
#include "platform/d3d11/ProgramCache.h"
#include "platform/d3d11/SplitDrawer.h"
#include "platform/d3d11/WarmUp.h"

namespace d3d11 {
namespace {

const IID* const kDeviceInterfaces[] = {&IID_ID3D11Device, nullptr};

// The ring: 16 segments of 1 MiB. A frame of the show writes up to about
// 5 MiB of constants and vertices through discard maps, so the CPU may run
// about three frames ahead of the GPU before a segment has to wait. Larger
// rings measured slower: every discard touches fresh memory, and a ring much
// larger than the caches makes each of them a miss (bench/d3d11).
constexpr std::uint32_t kRingSegmentBytes = 1u << 20;
constexpr std::uint32_t kRingSegments = 16;

}  // namespace

D3D11Device* D3D11Device::current_ = nullptr;

D3D11Device::D3D11Device() : ID3D11Device(kDeviceInterfaces) {
  NoteDeviceCreated();
  Alive().push_back(this);
}

D3D11Device* D3D11Device::Create(HWND window, bool debug) {
  std::unique_ptr<dxgi::GlContext> gl = dxgi::GlContext::Create(window);
  if (!gl) return nullptr;
  auto* device = new D3D11Device();
  device->gl_ = std::move(gl);
  device->debug_ = debug;
  current_ = device;
  if (!device->Setup()) {
    device->Release();
    return nullptr;
  }
  return device;
}

bool D3D11Device::Setup() {
  // The Direct3D conventions that are GL state for the whole life of the
  // context (see D3D11.h).
  glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
  glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
  glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
  glEnable(GL_PRIMITIVE_RESTART_FIXED_INDEX);
  glClampColor(GL_CLAMP_READ_COLOR, GL_FALSE);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (debug_) EnableGlDebugOutput();

  glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &uniformAlignment_);
  uniformAlignment_ = std::max<GLint>(uniformAlignment_, 16);
  ring_ = std::make_unique<UploadRing>(kRingSegmentBytes, kRingSegments, std::uint32_t(uniformAlignment_),
                                       [this](std::uint32_t segment) { Relocate(segment); });
  if (!ring_->Valid()) {
    Warn("D3D11CreateDevice", "the upload ring could not be mapped");
    return false;
  }

  // 4 x 4 with mips, as a loaded picture is to the shader compiler (a null
  // view then draws with the same compiled code as a picture), all zero.
  const std::uint8_t zeros[4] = {};
  glCreateTextures(GL_TEXTURE_2D, 1, &zero2D_);
  glTextureStorage2D(zero2D_, 3, GL_RGBA8, 4, 4);
  glCreateTextures(GL_TEXTURE_CUBE_MAP, 1, &zeroCube_);
  glTextureStorage2D(zeroCube_, 3, GL_RGBA8, 4, 4);
  for (GLint level = 0; level < 3; ++level) {
    glClearTexImage(zero2D_, level, GL_RGBA, GL_UNSIGNED_BYTE, zeros);
    glClearTexImage(zeroCube_, level, GL_RGBA, GL_UNSIGNED_BYTE, zeros);
  }

  glCreateSamplers(1, &defaultSampler_);
  D3D11SamplerState::Translate(DefaultSamplerDesc(), defaultSampler_);
  glCreateVertexArrays(1, &emptyVertexArray_);

  // Zeros that a vertex slot without a buffer reads (stride 0).
  std::vector<std::uint8_t> zeroVertices(65536, 0);
  glCreateBuffers(1, &zeroVertices_);
  glNamedBufferStorage(zeroVertices_, GLsizeiptr(zeroVertices.size()), zeroVertices.data(), 0);

  warm_ = std::make_unique<WarmUp>(*this);
  context_ = new D3D11DeviceContext(this);
  // The context starts released: D3D11CreateDevice hands it out with Revive.
  context_->Release();
  return glGetError() == GL_NO_ERROR;
}

D3D11Device::~D3D11Device() {
  MakeCurrent();
  split_.reset();
  delete context_;
  for (const PipelineEntry& e : pipelines_) glDeleteProgramPipelines(1, &e.pipeline);
  for (const FramebufferEntry& e : framebuffers_) glDeleteFramebuffers(1, &e.framebuffer);
  warm_.reset();
  glDeleteBuffers(1, &zeroVertices_);
  glDeleteTextures(1, &zero2D_);
  glDeleteTextures(1, &zeroCube_);
  glDeleteSamplers(1, &defaultSampler_);
  glDeleteVertexArrays(1, &emptyVertexArray_);
  ring_.reset();
  programs_.reset();
  if (current_ == this) current_ = nullptr;
  gl_.reset();
  std::vector<D3D11Device*>& live = Alive();
  live.erase(std::find(live.begin(), live.end(), this));
  NoteDeviceDestroyed();
}

void D3D11Device::OnFinalRelease() {
  publicReleased_ = true;
  if (childRefs_ == 0) delete this;
}

void D3D11Device::ReleaseChildRef() {
  if (--childRefs_ == 0 && publicReleased_) delete this;
}

SplitDrawer& D3D11Device::Split() {
  if (!split_) split_ = std::make_unique<SplitDrawer>();
  return *split_;
}

ProgramCache& D3D11Device::Programs() {
  if (!programs_) programs_ = std::make_unique<ProgramCache>(ProgramCache::DefaultFolder());
  return *programs_;
}

void D3D11Device::MakeCurrentSlow() {
  gl_->MakeCurrent();
  current_ = this;
}

void D3D11Device::AddRingBuffer(D3D11Buffer* buffer) { ringBuffers_.push_back(buffer); }

void D3D11Device::RemoveRingBuffer(D3D11Buffer* buffer) {
  auto it = std::find(ringBuffers_.begin(), ringBuffers_.end(), buffer);
  if (it != ringBuffers_.end()) {
    *it = ringBuffers_.back();
    ringBuffers_.pop_back();
  }
}

void D3D11Device::Relocate(std::uint32_t segment) {
  // LeaveRing removes the buffer from the list; walk a copy.
  std::vector<D3D11Buffer*> moving;
  for (D3D11Buffer* b : ringBuffers_)
    if (b->InRingSegment(segment)) moving.push_back(b);
  for (D3D11Buffer* b : moving) b->LeaveRing(segment);
}

GLuint D3D11Device::Pipeline(const ShaderStage* vs, const ShaderStage* gs, const ShaderStage* ps) {
  const std::uint64_t v = vs ? vs->id : 0, g = gs ? gs->id : 0, p = ps ? ps->id : 0;
  for (const PipelineEntry& e : pipelines_)
    if (e.vs == v && e.gs == g && e.ps == p) return e.pipeline;
  GLuint pipeline = 0;
  glCreateProgramPipelines(1, &pipeline);
  if (vs) glUseProgramStages(pipeline, GL_VERTEX_SHADER_BIT, vs->program);
  if (gs) glUseProgramStages(pipeline, GL_GEOMETRY_SHADER_BIT, gs->program);
  if (ps) glUseProgramStages(pipeline, GL_FRAGMENT_SHADER_BIT, ps->program);
  glValidateProgramPipeline(pipeline);
  GLint valid = 0;
  glGetProgramPipelineiv(pipeline, GL_VALIDATE_STATUS, &valid);
  if (!valid) {
    char log[1024] = {};
    glGetProgramPipelineInfoLog(pipeline, sizeof log, nullptr, log);
    Warn("Draw", "the shader stages %s / %s / %s do not fit together: %s", vs ? vs->code.entryPoint.c_str() : "-",
         gs ? gs->code.entryPoint.c_str() : "-", ps ? ps->code.entryPoint.c_str() : "-", log);
  }
  pipelines_.push_back({v, g, p, pipeline});
  return pipeline;
}

void D3D11Device::ForgetShader(std::uint64_t id) {
  MakeCurrent();
  for (std::size_t i = 0; i < pipelines_.size();) {
    PipelineEntry& e = pipelines_[i];
    if (e.vs == id || e.gs == id || e.ps == id) {
      state_.ForgetPipeline(e.pipeline);
      glDeleteProgramPipelines(1, &e.pipeline);
      e = pipelines_.back();
      pipelines_.pop_back();
    } else {
      ++i;
    }
  }
}

GLuint D3D11Device::Framebuffer(D3D11RenderTargetView* const* targets, UINT count, D3D11DepthStencilView* depth) {
  FramebufferEntry key{};
  for (UINT i = 0; i < count; ++i) key.targets[i] = targets[i] ? targets[i]->id : 0;
  key.depth = depth ? depth->id : 0;
  for (const FramebufferEntry& e : framebuffers_)
    if (std::equal(e.targets, e.targets + kMaxTargets, key.targets) && e.depth == key.depth) return e.framebuffer;
  glCreateFramebuffers(1, &key.framebuffer);
  GLenum drawBuffers[kMaxTargets];
  for (UINT i = 0; i < kMaxTargets; ++i) {
    drawBuffers[i] = GL_NONE;
    if (i < count && targets[i]) {
      targets[i]->Attach(key.framebuffer, GL_COLOR_ATTACHMENT0 + i);
      drawBuffers[i] = GL_COLOR_ATTACHMENT0 + i;
    }
  }
  glNamedFramebufferDrawBuffers(key.framebuffer, kMaxTargets, drawBuffers);
  if (depth) depth->Attach(key.framebuffer);
  GLenum status = glCheckNamedFramebufferStatus(key.framebuffer, GL_DRAW_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE)
    Warn("OMSetRenderTargets", "the views do not make a complete framebuffer (0x%x)", status);
  framebuffers_.push_back(key);
  return key.framebuffer;
}

void D3D11Device::ForgetView(std::uint64_t id) {
  MakeCurrent();
  for (std::size_t i = 0; i < framebuffers_.size();) {
    FramebufferEntry& e = framebuffers_[i];
    if (e.depth == id || std::find(e.targets, e.targets + kMaxTargets, id) != e.targets + kMaxTargets) {
      DeleteFramebuffer(e.framebuffer);
      e = framebuffers_.back();
      framebuffers_.pop_back();
    } else {
      ++i;
    }
  }
}

void D3D11Device::DeleteTexture(GLuint name) {
  if (!name) return;
  state_.ForgetTexture(name);
  glDeleteTextures(1, &name);
}
void D3D11Device::DeleteBuffer(GLuint name) {
  if (!name) return;
  state_.ForgetBuffer(name);
  glDeleteBuffers(1, &name);
}
void D3D11Device::DeleteSampler(GLuint name) {
  if (!name) return;
  state_.ForgetSampler(name);
  glDeleteSamplers(1, &name);
}
void D3D11Device::DeleteFramebuffer(GLuint name) {
  if (!name) return;
  state_.ForgetFramebuffer(name);
  if (context_) context_->ForgetFramebuffer(name);
  glDeleteFramebuffers(1, &name);
}
void D3D11Device::DeleteVertexArray(GLuint name) {
  if (!name) return;
  state_.ForgetVertexArray(name);
  glDeleteVertexArrays(1, &name);
}

}  // namespace d3d11

// --- ID3D11DeviceChild, ID3D11Resource -------------------------------------------

ID3D11DeviceChild::ID3D11DeviceChild(const IID* const* interfaces, d3d11::D3D11Device* device)
    : IUnknown(interfaces), device_(device) {
  device_->AddChildRef();
  device_->AddChild(this);
}

ID3D11DeviceChild::~ID3D11DeviceChild() {
  device_->RemoveChild(this);
  if (holdsDevice_) device_->ReleaseChildRef();
}

void ID3D11DeviceChild::GetDevice(ID3D11Device** device) {
  if (device == nullptr) return;
  device_->AddRef();
  *device = device_;
}

void ID3D11Resource::GetType(D3D11_RESOURCE_DIMENSION* dimension) {
  if (dimension) *dimension = dimension_;
}

// --- ID3D11Device ------------------------------------------------------------------

using d3d11::D3D11Device;

void ID3D11Device::GetImmediateContext(ID3D11DeviceContext** context) {
  if (context == nullptr) return;
  d3d11::D3D11DeviceContext& c = D3D11Device::From(this)->Context();
  c.Revive();
  *context = &c;
}

D3D_FEATURE_LEVEL ID3D11Device::GetFeatureLevel() { return D3D_FEATURE_LEVEL_11_0; }
