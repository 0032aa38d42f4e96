#include "platform/d3d11/D3D11DebugLayer.h"

#include <cstdio>
#include <cstdlib>

#include "platform/d3d11/D3D11Buffer.h"
#include "platform/d3d11/D3D11Device.h"
#include "platform/d3d11/D3D11Log.h"
#include "platform/d3d11/D3D11Shader.h"
#include "platform/d3d11/D3D11State.h"
#include "platform/d3d11/D3D11Texture.h"
#include "platform/win32/StandInLog.h"

namespace d3d11 {
namespace {

struct ChildKind {
  const IID* iid;
  const char* name;
};

constexpr ChildKind kChildKinds[] = {
    {&IID_ID3D11DeviceContext, "DeviceContext"},
    {&IID_ID3D11Buffer, "Buffer"},
    {&IID_ID3D11Texture2D, "Texture2D"},
    {&IID_ID3D11RenderTargetView, "RenderTargetView"},
    {&IID_ID3D11DepthStencilView, "DepthStencilView"},
    {&IID_ID3D11ShaderResourceView, "ShaderResourceView"},
    {&IID_ID3D11RasterizerState, "RasterizerState"},
    {&IID_ID3D11BlendState, "BlendState"},
    {&IID_ID3D11DepthStencilState, "DepthStencilState"},
    {&IID_ID3D11SamplerState, "SamplerState"},
    {&IID_ID3D11VertexShader, "VertexShader"},
    {&IID_ID3D11GeometryShader, "GeometryShader"},
    {&IID_ID3D11PixelShader, "PixelShader"},
    {&IID_ID3D11InputLayout, "InputLayout"},
};

// GL's messages, one line each. Notifications (llvmpipe's performance notes)
// are left out: they are not faults.
void GLAPIENTRY OnGlMessage(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei length,
                            const GLchar* message, const void* user) {
  (void)source;
  (void)severity;
  (void)user;
  const char* kind = type == GL_DEBUG_TYPE_ERROR                 ? "error"
                     : type == GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR ? "deprecated"
                     : type == GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR  ? "undefined behaviour"
                     : type == GL_DEBUG_TYPE_PERFORMANCE         ? "performance"
                     : type == GL_DEBUG_TYPE_PORTABILITY         ? "portability"
                                                                 : "message";
  platform::LogLine(kLayer, "KHR_debug", "%s %u: %.*s", kind, id, int(length < 0 ? 0 : length), message);
}

// The GL object a child owns by itself, {0, 0} for none (state objects, a
// dynamic buffer that lives in the shared ring, a view that is its texture).
struct GlObject {
  GLenum identifier;
  GLuint name;
};

GlObject GlObjectOf(ID3D11DeviceChild& child) {
  const IID& iid = child.MostDerivedInterface();
  if (iid == IID_ID3D11Buffer) {
    auto& b = static_cast<D3D11Buffer&>(child);
    const bool own = b.desc.Usage == D3D11_USAGE_DEFAULT || b.desc.Usage == D3D11_USAGE_IMMUTABLE;
    return own ? GlObject{GL_BUFFER, b.Name()} : GlObject{0, 0};
  }
  if (iid == IID_ID3D11Texture2D) return {GL_TEXTURE, static_cast<D3D11Texture2D&>(child).texture};
  if (iid == IID_ID3D11ShaderResourceView) {
    auto& v = static_cast<D3D11ShaderResourceView&>(child);
    return v.name != v.texture->texture ? GlObject{GL_TEXTURE, v.name} : GlObject{0, 0};
  }
  if (iid == IID_ID3D11SamplerState) return {GL_SAMPLER, static_cast<D3D11SamplerState&>(child).sampler};
  if (iid == IID_ID3D11VertexShader) return {GL_PROGRAM, static_cast<D3D11VertexShader&>(child).stage.program};
  if (iid == IID_ID3D11GeometryShader) return {GL_PROGRAM, static_cast<D3D11GeometryShader&>(child).stage.program};
  if (iid == IID_ID3D11PixelShader) return {GL_PROGRAM, static_cast<D3D11PixelShader&>(child).stage.program};
  if (iid == IID_ID3D11InputLayout) return {GL_VERTEX_ARRAY, static_cast<D3D11InputLayout&>(child).vertexArray};
  return {0, 0};
}

void ReportAtExit() {
  const unsigned leaked = ReportLeakedChildren();
#if defined(__SANITIZE_ADDRESS__)
  // As the leak sanitizer does for memory: a leaked child fails the run.
  if (leaked > 0) {
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
  }
#else
  (void)leaked;
#endif
}

}  // namespace

const char* ChildKindName(const ID3D11DeviceChild& child) {
  const IID& iid = child.MostDerivedInterface();
  for (const ChildKind& k : kChildKinds)
    if (*k.iid == iid) return k.name;
  return "DeviceChild";
}

void EnableGlDebugOutput() {
  glEnable(GL_DEBUG_OUTPUT);
  glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);  // the line comes from the call that caused it
  glDebugMessageCallback(OnGlMessage, nullptr);
  glDebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DEBUG_SEVERITY_NOTIFICATION, 0, nullptr, GL_FALSE);
}

void LabelGlObject(ID3D11DeviceChild& child, const std::string& name) {
  const GlObject object = GlObjectOf(child);
  if (object.name == 0) return;
  glObjectLabel(object.identifier, object.name, GLsizei(name.size()), name.data());
}

void D3D11Device::AddChild(ID3D11DeviceChild* child) {
  child->nextChild_ = children_;
  if (children_) children_->previousChild_ = child;
  children_ = child;
}

void D3D11Device::RemoveChild(ID3D11DeviceChild* child) {
  if (child->previousChild_)
    child->previousChild_->nextChild_ = child->nextChild_;
  else
    children_ = child->nextChild_;
  if (child->nextChild_) child->nextChild_->previousChild_ = child->previousChild_;
  child->previousChild_ = child->nextChild_ = nullptr;
}

unsigned D3D11Device::ReportLeaks() const {
  if (!publicReleased_) return 0;
  unsigned leaked = 0;
  for (const ID3D11DeviceChild* c = children_; c != nullptr; c = c->nextChild_) {
    if (c->internal_ || !c->holdsDevice_) continue;
    platform::LogLine(kLayer, "ReportLiveDeviceObjects", "leaked %s \"%s\"", ChildKindName(*c),
                      c->debugName_.c_str());
    ++leaked;
  }
  return leaked;
}

std::vector<D3D11Device*>& D3D11Device::Alive() {
  static std::vector<D3D11Device*> devices;
  static const bool reportAtExit = std::atexit(ReportAtExit) == 0;
  (void)reportAtExit;
  return devices;
}

unsigned ReportLeakedChildren() {
  unsigned leaked = 0;
  for (const D3D11Device* device : D3D11Device::Alive()) leaked += device->ReportLeaks();
  return leaked;
}

}  // namespace d3d11

// --- ID3D11DeviceChild -------------------------------------------------------------

HRESULT ID3D11DeviceChild::SetPrivateData(REFGUID guid, UINT size, const void* data) {
  const char* call = "SetPrivateData";
  if (!(guid == WKPDID_D3DDebugObjectName)) return d3d11::Fail(E_NOTIMPL, call, "only debug names are kept");
  if (size > 0 && data == nullptr) return d3d11::Fail(E_INVALIDARG, call, "%u bytes of no data", size);
  debugName_.assign(static_cast<const char*>(data), size);
  if (device_->Debug()) {
    device_->MakeCurrent();
    d3d11::LabelGlObject(*this, debugName_);
  }
  return S_OK;
}
