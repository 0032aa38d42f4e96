// Render-target, depth-stencil and shader-resource views.
#include <algorithm>

#include "platform/d3d11/D3D11Device.h"
#include "platform/d3d11/D3D11FaultInjection.h"
#include "platform/d3d11/D3D11Log.h"
#include "platform/d3d11/D3D11Texture.h"
#include "platform/d3d11/WarmUp.h"

namespace d3d11 {
namespace {

// Turns D3D11 view descriptions into GL objects: framebuffer attachments for render-target and
// depth-stencil views, a texture name to sample for shader-resource views. The ID3D11Device entry
// points look up the texture, fill in a default description and validate it; only then is the view
// object built, with the GL context current. Each view holds a reference on its texture from
// constructor to destructor. Target and depth views reduce their description to a mip and a layer,
// which Attach uses both for their own clear framebuffer and for one passed in.
const IID* const kRtvInterfaces[] = {&IID_ID3D11DeviceChild, &IID_ID3D11View, &IID_ID3D11RenderTargetView, nullptr};
// A list names just one of the three concrete view interfaces, because GetResource picks its
// downcast by which of them QueryInterface accepts.
const IID* const kDsvInterfaces[] = {&IID_ID3D11DeviceChild, &IID_ID3D11View, &IID_ID3D11DepthStencilView, nullptr};
const IID* const kSrvInterfaces[] = {&IID_ID3D11DeviceChild, &IID_ID3D11View, &IID_ID3D11ShaderResourceView,
                                     nullptr};

// The view's format must be the texture's (a typeless texture takes any
// format of the same storage).
bool SameStorage(DXGI_FORMAT view, const D3D11Texture2D& texture) {
  // Equal formats pass without a table lookup. Otherwise both must map to the same GL internal
  // format, and a view format that FindFormat does not know is refused.
  if (view == texture.desc.Format) return true;
  const FormatInfo* f = FindFormat(view);
  return f && f->internalFormat == texture.format->internalFormat;
}

// The mip level and array slices a render-target or depth-stencil view names:
// one slice, or all of them (layered).
struct Slices {
  // When false, the view is a plain 2D one: CheckSlices and Resolve then ignore first and count.
  bool array;
  UINT mip, first, count;
};

// Must pass before a view is constructed, since the constructors attach the mip and layer without
// checking them. With 9 mip levels, slices 0 to 8 are accepted. With 6 array slices, first 4 and
// count 2 fit, while count 3 would reach 7 and is refused.
HRESULT CheckSlices(const Slices& s, const D3D11Texture2D& t, const char* call) {
  if (s.mip >= t.desc.MipLevels) return Fail(E_INVALIDARG, call, "mip slice %u", s.mip);
  if (s.array && s.first + s.count > t.desc.ArraySize) return Fail(E_INVALIDARG, call, "array slices outside the texture");
  return S_OK;
}

// The GL layer to attach: -1 for a whole non-array texture or all slices.
void Resolve(const Slices& s, const D3D11Texture2D& t, UINT* mip, int* layer) {
  *mip = s.mip;
  // A plain 2D view of an array or cube texture means its slice 0. Returning -1 there would attach
  // all the slices as a layered target instead. For an array view, first 3 with count 1 gives
  // layer 3.
  if (!s.array)
    *layer = t.target == GL_TEXTURE_2D ? -1 : 0;
  else
    *layer = s.count == 1 ? int(s.first) : -1;
}

// Any dimension other than TEXTURE2D is read through the Texture2DArray member of the union, so
// callers must have refused the unsupported dimensions first.
Slices SlicesOf(const D3D11_RENDER_TARGET_VIEW_DESC& d) {
  if (d.ViewDimension == D3D11_RTV_DIMENSION_TEXTURE2D) return {false, d.Texture2D.MipSlice, 0, 1};
  return {true, d.Texture2DArray.MipSlice, d.Texture2DArray.FirstArraySlice, d.Texture2DArray.ArraySize};
}
Slices SlicesOf(const D3D11_DEPTH_STENCIL_VIEW_DESC& d) {
  if (d.ViewDimension == D3D11_DSV_DIMENSION_TEXTURE2D) return {false, d.Texture2D.MipSlice, 0, 1};
  return {true, d.Texture2DArray.MipSlice, d.Texture2DArray.FirstArraySlice, d.Texture2DArray.ArraySize};
}

// Returns a borrowed pointer: no reference is taken here, the view's constructor adds its own. On
// failure the result is null and hr holds the code to return.
D3D11Texture2D* AsTexture(ID3D11Resource* resource, UINT bindFlag, const char* call, HRESULT* hr) {
  *hr = S_OK;
  if (resource == nullptr) {
    *hr = Fail(E_INVALIDARG, call, "no resource");
    return nullptr;
  }
  D3D11_RESOURCE_DIMENSION dimension;
  // From is an unchecked static_cast, so the dimension has to be known before the resource is
  // treated as a texture.
  resource->GetType(&dimension);
  if (dimension != D3D11_RESOURCE_DIMENSION_TEXTURE2D) {
    *hr = Fail(E_NOTIMPL, call, "views of buffers are not supported");
    return nullptr;
  }
  auto* texture = D3D11Texture2D::From(resource);
  if (!(texture->desc.BindFlags & bindFlag)) {
    *hr = Fail(E_INVALIDARG, call, "the texture lacks the bind flag 0x%x", bindFlag);
    return nullptr;
  }
  return texture;
}

}  // namespace

// --- render-target view -----------------------------------------------------------

D3D11RenderTargetView::D3D11RenderTargetView(D3D11Device* device, D3D11Texture2D* t,
                                             const D3D11_RENDER_TARGET_VIEW_DESC& d)
    : ID3D11RenderTargetView(kRtvInterfaces, device), texture(t), desc(d), id(device->NextId()) {
  texture->AddRef();
  // Sets mip and layer, which Attach reads, so it has to come before the clear framebuffer is
  // filled.
  Resolve(SlicesOf(d), *t, &mip, &layer);
  glCreateFramebuffers(1, &clearFramebuffer);
  Attach(clearFramebuffer, GL_COLOR_ATTACHMENT0);
  glNamedFramebufferDrawBuffer(clearFramebuffer, GL_COLOR_ATTACHMENT0);
  glNamedFramebufferReadBuffer(clearFramebuffer, GL_COLOR_ATTACHMENT0);
}

D3D11RenderTargetView::~D3D11RenderTargetView() {
  // The last Release can come while another context is current, and the GL deletions below need
  // the device's own.
  device_->MakeCurrent();
  device_->ForgetView(id);
  device_->DeleteFramebuffer(clearFramebuffer);
  // Comes last because it may destroy the texture that the clear framebuffer still has attached.
  texture->Release();
}

// A negative layer attaches the whole mip level. For an array or cube texture that makes a layered
// attachment, where a geometry shader's gl_Layer chooses the slice. The attachment is a parameter
// so that the view can sit at any colour slot, not just slot 0 as in its clear framebuffer.
void D3D11RenderTargetView::Attach(GLuint framebuffer, GLenum attachment) const {
  if (layer < 0)
    glNamedFramebufferTexture(framebuffer, attachment, texture->texture, GLint(mip));
  else
    glNamedFramebufferTextureLayer(framebuffer, attachment, texture->texture, GLint(mip), layer);
}

// --- depth-stencil view -----------------------------------------------------------

D3D11DepthStencilView::D3D11DepthStencilView(D3D11Device* device, D3D11Texture2D* t,
                                             const D3D11_DEPTH_STENCIL_VIEW_DESC& d)
    : ID3D11DepthStencilView(kDsvInterfaces, device), texture(t), desc(d), id(device->NextId()) {
  texture->AddRef();
  // Also needed before Attach, which reads the member. A format without stencil bits may only go
  // to the depth attachment; at the combined one the framebuffer would be incomplete.
  attachment = t->format->stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
  Resolve(SlicesOf(d), *t, &mip, &layer);
  glCreateFramebuffers(1, &clearFramebuffer);
  Attach(clearFramebuffer);
  // This framebuffer has no colour attachment, so colour drawing and reading are switched off.
  glNamedFramebufferDrawBuffer(clearFramebuffer, GL_NONE);
  glNamedFramebufferReadBuffer(clearFramebuffer, GL_NONE);
}

D3D11DepthStencilView::~D3D11DepthStencilView() {
  device_->MakeCurrent();
  device_->ForgetView(id);
  device_->DeleteFramebuffer(clearFramebuffer);
  texture->Release();
}

void D3D11DepthStencilView::Attach(GLuint framebuffer) const {
  if (layer < 0)
    glNamedFramebufferTexture(framebuffer, attachment, texture->texture, GLint(mip));
  else
    glNamedFramebufferTextureLayer(framebuffer, attachment, texture->texture, GLint(mip), layer);
}

// --- shader-resource view ---------------------------------------------------------

D3D11ShaderResourceView::D3D11ShaderResourceView(D3D11Device* device, D3D11Texture2D* t,
                                                 const D3D11_SHADER_RESOURCE_VIEW_DESC& d)
    : ID3D11ShaderResourceView(kSrvInterfaces, device), texture(t), desc(d) {
  texture->AddRef();
}

D3D11ShaderResourceView::~D3D11ShaderResourceView() {
  device_->MakeCurrent();
  // When the view covers the whole texture, name is the texture's own GL name. Deleting it here
  // would take the storage away from the texture and its other views.
  if (ownsName_) device_->DeleteTexture(name);
  texture->Release();
}

// Makes every check before the object is allocated, so a failure leaves nothing to undo and out
// untouched. The description is stored as given: a mip count of -1 stays -1 in desc, and code that
// reads it later must resolve it again.
HRESULT D3D11ShaderResourceView::Create(D3D11Device* device, D3D11Texture2D* t,
                                        const D3D11_SHADER_RESOURCE_VIEW_DESC& d, D3D11ShaderResourceView** out) {
  const char* call = "CreateShaderResourceView";
  if (t->format->depth) return Fail(E_NOTIMPL, call, "views of depth formats are not supported");
  if (!SameStorage(d.Format, *t)) return Fail(E_INVALIDARG, call, "format %u differs from the texture's", d.Format);
  const FormatInfo* f = FindFormat(d.Format);
  // These defaults serve the plain 2D case: on an array texture such a view shows slice 0 alone.
  UINT firstMip = 0, mips = 0, firstLayer = 0, layers = 1;
  GLenum target = GL_TEXTURE_2D;
  switch (d.ViewDimension) {
    case D3D11_SRV_DIMENSION_TEXTURE2D:
      firstMip = d.Texture2D.MostDetailedMip;
      mips = d.Texture2D.MipLevels;
      break;
    case D3D11_SRV_DIMENSION_TEXTURE2DARRAY:
      target = GL_TEXTURE_2D_ARRAY;
      firstMip = d.Texture2DArray.MostDetailedMip;
      mips = d.Texture2DArray.MipLevels;
      firstLayer = d.Texture2DArray.FirstArraySlice;
      layers = d.Texture2DArray.ArraySize;
      break;
    case D3D11_SRV_DIMENSION_TEXTURECUBE:
      // The count must match exactly. A texture with 12 slices is refused rather than shown as its
      // first cube.
      if (t->desc.ArraySize != kCubeFaces) return Fail(E_INVALIDARG, call, "a cube view of a texture without 6 slices");
      target = GL_TEXTURE_CUBE_MAP;
      firstMip = d.TextureCube.MostDetailedMip;
      mips = d.TextureCube.MipLevels;
      layers = kCubeFaces;
      break;
    default:
      return Fail(E_NOTIMPL, call, "view dimension %u is not supported", unsigned(d.ViewDimension));
  }
  // A count of -1 means all the mips from the first one down: with 9 levels and first mip 2, mips
  // becomes 7.
  if (mips == UINT(-1) && firstMip < t->desc.MipLevels) mips = t->desc.MipLevels - firstMip;
  if (mips == 0 || firstMip + mips > t->desc.MipLevels || firstLayer + layers > t->desc.ArraySize)
    return Fail(E_INVALIDARG, call, "mips %u+%u or slices %u+%u outside the texture", firstMip, mips, firstLayer,
                layers);
  device->MakeCurrent();
  auto* v = new D3D11ShaderResourceView(device, t, d);
  v->cube = target == GL_TEXTURE_CUBE_MAP;
  // Sharing the texture's name is right only if target, mips and slices all match. A plain 2D view
  // of an array texture fails on the target alone, even with every mip included.
  const bool whole = target == t->target && firstMip == 0 && mips == t->desc.MipLevels && firstLayer == 0 &&
                     layers == t->desc.ArraySize && f->internalFormat == t->format->internalFormat;
  if (whole) {
    v->name = t->texture;
  } else {
    // glTextureView wants a name that has no target yet, so it must come from glGenTextures; one
    // from glCreateTextures would be rejected.
    glGenTextures(1, &v->name);
    // The new name shares the texture's storage but counts from zero: with firstMip 2 and mips 3,
    // the shader's levels 0 to 2 are the texture's levels 2 to 4.
    glTextureView(v->name, target, t->texture, f->internalFormat, firstMip, mips, firstLayer, layers);
    v->ownsName_ = true;
  }
  // Comes after name, cube and ownsName_ are set, so that the call receives a finished view.
  device->Warm().Created(*v);
  *out = v;
  return S_OK;
}

}  // namespace d3d11

using d3d11::D3D11Device;
using d3d11::D3D11Texture2D;

void ID3D11View::GetResource(ID3D11Resource** resource) {
  if (resource == nullptr) return;
  // All three view types keep the texture as their first member after the
  // interface; reach it through the concrete type the view answers to.
  void* probe = nullptr;
  D3D11Texture2D* texture = nullptr;
  if (SUCCEEDED(QueryInterface(IID_ID3D11RenderTargetView, &probe)))
    texture = static_cast<d3d11::D3D11RenderTargetView*>(static_cast<ID3D11RenderTargetView*>(probe))->texture;
  else if (SUCCEEDED(QueryInterface(IID_ID3D11DepthStencilView, &probe)))
    texture = static_cast<d3d11::D3D11DepthStencilView*>(static_cast<ID3D11DepthStencilView*>(probe))->texture;
  else if (SUCCEEDED(QueryInterface(IID_ID3D11ShaderResourceView, &probe)))
    texture = static_cast<d3d11::D3D11ShaderResourceView*>(static_cast<ID3D11ShaderResourceView*>(probe))->texture;
  // Drops the reference that the successful QueryInterface added. The chain stops at the first
  // success, so there is just one to drop.
  if (probe) static_cast<IUnknown*>(probe)->Release();
  // This reference belongs to the caller, who must release it.
  if (texture) texture->AddRef();
  *resource = texture;
}

void ID3D11RenderTargetView::GetDesc(D3D11_RENDER_TARGET_VIEW_DESC* desc) {
  // Gives the completed description: an unknown format or a null input has already been replaced
  // by the values chosen at creation.
  if (desc) *desc = d3d11::D3D11RenderTargetView::From(this)->desc;
}
void ID3D11DepthStencilView::GetDesc(D3D11_DEPTH_STENCIL_VIEW_DESC* desc) {
  if (desc) *desc = d3d11::D3D11DepthStencilView::From(this)->desc;
}
void ID3D11ShaderResourceView::GetDesc(D3D11_SHADER_RESOURCE_VIEW_DESC* desc) {
  if (desc) *desc = d3d11::D3D11ShaderResourceView::From(this)->desc;
}

HRESULT ID3D11Device::CreateRenderTargetView(ID3D11Resource* resource, const D3D11_RENDER_TARGET_VIEW_DESC* descIn,
                                             ID3D11RenderTargetView** view) {
  d3d11::NullOut(view);
  const char* call = "CreateRenderTargetView";
  if (d3d11::CreationRefused(d3d11::CreationKind::RenderTargetView, call)) return E_OUTOFMEMORY;
  HRESULT hr;
  D3D11Texture2D* t = d3d11::AsTexture(resource, D3D11_BIND_RENDER_TARGET, call, &hr);
  if (!t) return hr;
  // Zeroed, so the default description below starts at mip 0 and slice 0 without naming them.
  D3D11_RENDER_TARGET_VIEW_DESC d{};
  if (descIn) {
    d = *descIn;
    if (d.Format == DXGI_FORMAT_UNKNOWN) d.Format = t->desc.Format;
  } else {
    d.Format = t->desc.Format;
    // The default covers every slice: a texture with 4 slices gets an array view of count 4, which
    // Resolve turns into a layered attachment.
    d.ViewDimension = t->desc.ArraySize > 1 ? D3D11_RTV_DIMENSION_TEXTURE2DARRAY : D3D11_RTV_DIMENSION_TEXTURE2D;
    if (t->desc.ArraySize > 1) d.Texture2DArray.ArraySize = t->desc.ArraySize;
  }
  if (!d3d11::SameStorage(d.Format, *t)) return d3d11::Fail(E_INVALIDARG, call, "format %u differs", d.Format);
  // Has to precede SlicesOf, which would take any other dimension for an array.
  if (d.ViewDimension != D3D11_RTV_DIMENSION_TEXTURE2D && d.ViewDimension != D3D11_RTV_DIMENSION_TEXTURE2DARRAY)
    return d3d11::Fail(E_NOTIMPL, call, "view dimension %u is not supported", unsigned(d.ViewDimension));
  hr = d3d11::CheckSlices(d3d11::SlicesOf(d), *t, call);
  if (FAILED(hr)) return hr;
  D3D11Device* device = D3D11Device::From(this);
  // The constructor creates and fills a framebuffer at once, so the context must be current by
  // now.
  device->MakeCurrent();
  auto* created = new d3d11::D3D11RenderTargetView(device, t, d);
  return d3d11::HandOut(created, view);
}

HRESULT ID3D11Device::CreateDepthStencilView(ID3D11Resource* resource, const D3D11_DEPTH_STENCIL_VIEW_DESC* descIn,
                                             ID3D11DepthStencilView** view) {
  d3d11::NullOut(view);
  const char* call = "CreateDepthStencilView";
  if (d3d11::CreationRefused(d3d11::CreationKind::DepthStencilView, call)) return E_OUTOFMEMORY;
  HRESULT hr;
  D3D11Texture2D* t = d3d11::AsTexture(resource, D3D11_BIND_DEPTH_STENCIL, call, &hr);
  if (!t) return hr;
  D3D11_DEPTH_STENCIL_VIEW_DESC d{};
  if (descIn) {
    d = *descIn;
    if (d.Format == DXGI_FORMAT_UNKNOWN) d.Format = t->desc.Format;
  } else {
    d.Format = t->desc.Format;
    d.ViewDimension = t->desc.ArraySize > 1 ? D3D11_DSV_DIMENSION_TEXTURE2DARRAY : D3D11_DSV_DIMENSION_TEXTURE2D;
    if (t->desc.ArraySize > 1) d.Texture2DArray.ArraySize = t->desc.ArraySize;
  }
  // Refused outright, since the view built here has no way to record or enforce a read-only
  // aspect.
  if (d.Flags != 0) return d3d11::Fail(E_NOTIMPL, call, "read-only depth views are not supported");
  if (!d3d11::SameStorage(d.Format, *t)) return d3d11::Fail(E_INVALIDARG, call, "format %u differs", d.Format);
  if (d.ViewDimension != D3D11_DSV_DIMENSION_TEXTURE2D && d.ViewDimension != D3D11_DSV_DIMENSION_TEXTURE2DARRAY)
    return d3d11::Fail(E_NOTIMPL, call, "view dimension %u is not supported", unsigned(d.ViewDimension));
  hr = d3d11::CheckSlices(d3d11::SlicesOf(d), *t, call);
  if (FAILED(hr)) return hr;
  D3D11Device* device = D3D11Device::From(this);
  device->MakeCurrent();
  auto* created = new d3d11::D3D11DepthStencilView(device, t, d);
  return d3d11::HandOut(created, view);
}

HRESULT ID3D11Device::CreateShaderResourceView(ID3D11Resource* resource, const D3D11_SHADER_RESOURCE_VIEW_DESC* descIn,
                                               ID3D11ShaderResourceView** view) {
  d3d11::NullOut(view);
  const char* call = "CreateShaderResourceView";
  if (d3d11::CreationRefused(d3d11::CreationKind::ShaderResourceView, call)) return E_OUTOFMEMORY;
  HRESULT hr;
  D3D11Texture2D* t = d3d11::AsTexture(resource, D3D11_BIND_SHADER_RESOURCE, call, &hr);
  if (!t) return hr;
  D3D11_SHADER_RESOURCE_VIEW_DESC d{};
  if (descIn) {
    d = *descIn;
    if (d.Format == DXGI_FORMAT_UNKNOWN) d.Format = t->desc.Format;
  } else {
    d.Format = t->desc.Format;
    // Tested before the slice count, because a cube texture has several slices too and would
    // otherwise become a 2D array view, which a cube sampler cannot read.
    if (t->Cube()) {
      d.ViewDimension = D3D11_SRV_DIMENSION_TEXTURECUBE;
      d.TextureCube.MipLevels = t->desc.MipLevels;
    } else if (t->desc.ArraySize > 1) {
      d.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2DARRAY;
      d.Texture2DArray.MipLevels = t->desc.MipLevels;
      d.Texture2DArray.ArraySize = t->desc.ArraySize;
    } else {
      d.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2D;
      d.Texture2D.MipLevels = t->desc.MipLevels;
    }
  }
  d3d11::D3D11ShaderResourceView* created = nullptr;
  // Create makes the context current itself, so unlike the other two entry points this one does
  // not.
  hr = d3d11::D3D11ShaderResourceView::Create(D3D11Device::From(this), t, d, &created);
  if (FAILED(hr)) return hr;
  return d3d11::HandOut(created, view);
}
