// The immediate context: clears, maps, copies and uploads.
#include <cstring>

#include "platform/d3d11/D3D11Context.h"
#include "platform/d3d11/D3D11Device.h"
#include "platform/d3d11/D3D11Log.h"

using d3d11::D3D11Buffer;
using d3d11::D3D11DeviceContext;
using d3d11::D3D11Texture2D;

namespace {

D3D11DeviceContext& Self(ID3D11DeviceContext* c) { return *D3D11DeviceContext::From(c); }

// Tells buffers from textures. Callers need the answer before choosing a From cast, since the cast
// depends on the concrete class.
D3D11_RESOURCE_DIMENSION TypeOf(ID3D11Resource* resource) {
  D3D11_RESOURCE_DIMENSION d = D3D11_RESOURCE_DIMENSION_UNKNOWN;
  resource->GetType(&d);
  return d;
}

// The framebuffer and draw-buffer index to clear a colour view through: the
// bound framebuffer when the view is one of its targets and no smaller view
// shrinks its area (a software GL then folds the clear into its next pass),
// else the view's own.
GLuint ClearTarget(D3D11DeviceContext& c, const d3d11::D3D11RenderTargetView& view, GLint* drawBuffer) {
  // Evaluated once, ahead of the search: when some bound view is too small the loop is skipped and
  // the view's own framebuffer is used.
  const bool covered = c.BoundViewsCover(view.texture->MipWidth(view.mip), view.texture->MipHeight(view.mip));
  for (UINT i = 0; covered && i < c.TargetCount(); ++i)
    if (c.Target(i) == &view) {
      // Binding also refreshes the framebuffer if targets changed since the last draw, so index i
      // really names this view's draw buffer.
      GLuint fbo = c.BindFramebuffer();
      if (fbo) {
        *drawBuffer = GLint(i);
        return fbo;
      }
    }
  *drawBuffer = 0;
  // In its own framebuffer the view sits at draw buffer 0, whatever slot it holds in the context.
  return view.clearFramebuffer;
}

}  // namespace

// A null view or colour is ignored, and so is the clear while draws are being skipped. The view
// need not be bound: ClearTarget picks the framebuffer and draw buffer, and the colour mask is
// opened for that same index.
void ID3D11DeviceContext::ClearRenderTargetView(ID3D11RenderTargetView* view, const FLOAT color[4]) {
  if (!view || !color) return;
  D3D11DeviceContext& c = Self(this);
  if (c.drawsSkipped) return;
  auto& v = *d3d11::D3D11RenderTargetView::From(view);
  c.device_->MakeCurrent();
  GLint drawBuffer = 0;
  const GLuint fbo = ClearTarget(c, v, &drawBuffer);
  // Clears ignore the bound state: GL's obey the scissor test and the write
  // masks, so open those first (the next draw sets them back).
  d3d11::GlState& gl = c.device_->State();
  gl.Enable(GL_SCISSOR_TEST, false);
  gl.ColorMask(drawBuffer, D3D11_COLOR_WRITE_ENABLE_ALL);
  glClearNamedFramebufferfv(fbo, GL_COLOR, drawBuffer, color);
  // The scissor switch and colour mask no longer match the bound state objects, and the context
  // has to know that so the next draw applies them again.
  c.TouchedFixedFunction();
}

void ID3D11DeviceContext::ClearDepthStencilView(ID3D11DepthStencilView* view, UINT flags, FLOAT depth, UINT8 stencil) {
  if (!view) return;
  D3D11DeviceContext& c = Self(this);
  if (c.drawsSkipped) return;
  auto& v = *d3d11::D3D11DepthStencilView::From(view);
  c.device_->MakeCurrent();
  GLuint fbo = v.clearFramebuffer;
  // The same choice ClearTarget makes for colour, without an index because a framebuffer has one
  // depth attachment. The view's own framebuffer remains the fallback.
  if (c.depthView_ == &v && c.BoundViewsCover(v.texture->MipWidth(v.mip), v.texture->MipHeight(v.mip))) {
    GLuint bound = c.BindFramebuffer();
    if (bound) fbo = bound;
  }
  d3d11::GlState& gl = c.device_->State();
  gl.Enable(GL_SCISSOR_TEST, false);
  const bool clearDepth = flags & D3D11_CLEAR_DEPTH;
  // A stencil request on a format without stencil is dropped. Asking for both on a depth-only
  // format therefore ends in the GL_DEPTH branch below.
  const bool clearStencil = (flags & D3D11_CLEAR_STENCIL) && v.texture->format->stencil;
  // GL clears obey the depth and stencil write masks, so a mask left closed by the last draw would
  // block the clear. Just the parts being cleared are opened.
  if (clearDepth) gl.DepthMask(true);
  if (clearStencil) {
    gl.StencilMask(0, 0xff);
    gl.StencilMask(1, 0xff);
  }
  // Keeps the value within 0 to 1, so 1.5 clears to 1. GL itself does not clamp it for
  // floating-point depth formats.
  const float d = depth < 0.0f ? 0.0f : depth > 1.0f ? 1.0f : depth;
  // One combined call clears both parts together; the separate calls handle a request for one of
  // them. With neither part left, nothing is cleared.
  if (clearDepth && clearStencil) {
    glClearNamedFramebufferfi(fbo, GL_DEPTH_STENCIL, 0, d, GLint(stencil));
  } else if (clearDepth) {
    glClearNamedFramebufferfv(fbo, GL_DEPTH, 0, &d);
  } else if (clearStencil) {
    const GLint s = stencil;
    glClearNamedFramebufferiv(fbo, GL_STENCIL, 0, &s);
  }
  c.TouchedFixedFunction();
}

// Checks the request against the resource's usage and hands out a CPU pointer. The result struct
// is zeroed first, so a failed call leaves a null pData. A null mapped is accepted: the checks and
// preparation still run, but no pointer is returned.
HRESULT ID3D11DeviceContext::Map(ID3D11Resource* resource, UINT subresource, D3D11_MAP mapType, UINT mapFlags,
                                 D3D11_MAPPED_SUBRESOURCE* mapped) {
  const char* call = "Map";
  if (mapped) *mapped = D3D11_MAPPED_SUBRESOURCE{};
  if (!resource) return d3d11::Fail(E_INVALIDARG, call, "no resource");
  D3D11DeviceContext& c = Self(this);
  c.device_->MakeCurrent();
  if (mapFlags & ~D3D11_MAP_FLAG_DO_NOT_WAIT) return d3d11::Fail(E_INVALIDARG, call, "flags 0x%x", mapFlags);
  if (TypeOf(resource) == D3D11_RESOURCE_DIMENSION_BUFFER) {
    auto* b = D3D11Buffer::From(static_cast<ID3D11Buffer*>(resource));
    if (subresource != 0) return d3d11::Fail(E_INVALIDARG, call, "buffer subresource %u", subresource);
    void* p = nullptr;
    // Dynamic buffers take discard or no-overwrite maps, and constant buffers discard alone.
    // No-overwrite relies on the caller not touching ranges that earlier draws may still read.
    if (b->desc.Usage == D3D11_USAGE_DYNAMIC) {
      if (mapType == D3D11_MAP_WRITE_DISCARD)
        p = b->MapDiscard();
      else if (mapType == D3D11_MAP_WRITE_NO_OVERWRITE && !(b->desc.BindFlags & D3D11_BIND_CONSTANT_BUFFER))
        p = b->MapNoOverwrite();
      else
        return d3d11::Fail(E_INVALIDARG, call, "map type %u on a dynamic buffer", unsigned(mapType));
    } else if (b->desc.Usage == D3D11_USAGE_STAGING) {
      // A staging buffer keeps its bytes in system memory, so the pointer goes straight to them.
      p = b->System().data();
    } else {
      return d3d11::Fail(E_INVALIDARG, call, "the buffer has no CPU access");
    }
    if (!p) return d3d11::Fail(E_OUTOFMEMORY, call, "no storage for %u bytes", b->desc.ByteWidth);
    // A buffer is a single row, so both pitches equal its full size.
    if (mapped) *mapped = D3D11_MAPPED_SUBRESOURCE{p, b->desc.ByteWidth, b->desc.ByteWidth};
    return S_OK;
  }
  auto* t = D3D11Texture2D::From(resource);
  if (subresource >= t->SubresourceCount()) return d3d11::Fail(E_INVALIDARG, call, "subresource %u", subresource);
  // The map type must agree with the CPU access the texture was created with. READ_WRITE counts on
  // both sides: it needs the read flag here and the write flag in the next test.
  const bool reads = mapType == D3D11_MAP_READ || mapType == D3D11_MAP_READ_WRITE;
  if (t->desc.Usage == D3D11_USAGE_STAGING) {
    if (reads && !(t->desc.CPUAccessFlags & D3D11_CPU_ACCESS_READ))
      return d3d11::Fail(E_INVALIDARG, call, "read map of a staging texture without CPU read access");
    if (mapType != D3D11_MAP_READ && !(t->desc.CPUAccessFlags & D3D11_CPU_ACCESS_WRITE))
      return d3d11::Fail(E_INVALIDARG, call, "write map of a staging texture without CPU write access");
    if (mapType == D3D11_MAP_WRITE_DISCARD || mapType == D3D11_MAP_WRITE_NO_OVERWRITE)
      return d3d11::Fail(E_INVALIDARG, call, "map type %u on a staging texture", unsigned(mapType));
    // An earlier copy into this texture may still be pending, and its pixels must reach system
    // memory before the caller reads them.
    t->FinishReadBack();
  } else if (t->desc.Usage == D3D11_USAGE_DYNAMIC) {
    if (mapType != D3D11_MAP_WRITE_DISCARD)
      return d3d11::Fail(E_INVALIDARG, call, "dynamic textures take WRITE_DISCARD maps only");
    // Allocated on the first map and kept for later ones. The offset of subresource 1 equals the
    // byte size of subresource 0.
    if (t->system.empty()) t->system.assign(t->SubresourceOffset(1), 0);
  } else {
    return d3d11::Fail(E_INVALIDARG, call, "the texture has no CPU access");
  }
  // Subresources count through the mips of one array slice before the next slice: with 4 mips,
  // subresource 6 is mip 2 of slice 1. The pitches must come from that mip's size, not the
  // texture's.
  const UINT mip = subresource % t->desc.MipLevels;
  if (mapped) {
    mapped->pData = t->system.data() + t->SubresourceOffset(subresource);
    mapped->RowPitch = d3d11::RowPitch(*t->format, t->MipWidth(mip));
    mapped->DepthPitch = d3d11::ImageBytes(*t->format, t->MipWidth(mip), t->MipHeight(mip));
  }
  return S_OK;
}

// A dynamic texture reaches GL here, when the caller has finished writing the memory that Map
// returned. Staging textures need no step, since that memory is their storage.
void ID3D11DeviceContext::Unmap(ID3D11Resource* resource, UINT subresource) {
  if (!resource) return;
  D3D11DeviceContext& c = Self(this);
  c.device_->MakeCurrent();
  if (TypeOf(resource) == D3D11_RESOURCE_DIMENSION_BUFFER) {
    D3D11Buffer::From(static_cast<ID3D11Buffer*>(resource))->Unmap();
    return;
  }
  auto* t = D3D11Texture2D::From(resource);
  if (t->desc.Usage == D3D11_USAGE_DYNAMIC && subresource == 0)
    t->Upload(0, t->system.data(), d3d11::RowPitch(*t->format, t->desc.Width));
}

// There is no result to return, so a mismatch is logged and the destination stays untouched. Both
// resources must be of one kind before either is cast.
void ID3D11DeviceContext::CopyResource(ID3D11Resource* destination, ID3D11Resource* source) {
  const char* call = "CopyResource";
  if (!destination || !source || destination == source) return d3d11::Warn(call, "needs two different resources");
  D3D11DeviceContext& c = Self(this);
  c.device_->MakeCurrent();
  const D3D11_RESOURCE_DIMENSION kind = TypeOf(destination);
  if (kind != TypeOf(source)) return d3d11::Warn(call, "a buffer and a texture");
  if (kind == D3D11_RESOURCE_DIMENSION_BUFFER) {
    auto* d = D3D11Buffer::From(static_cast<ID3D11Buffer*>(destination));
    auto* s = D3D11Buffer::From(static_cast<ID3D11Buffer*>(source));
    if (d->desc.ByteWidth != s->desc.ByteWidth) return d3d11::Warn(call, "buffers of different sizes");
    // Staging buffers hold their bytes in System(), others in a GL buffer starting at Offset().
    // The two flags select a memory copy, a read back, an upload or a copy between GL buffers.
    // ByteWidth serves for both sides because the sizes were found equal.
    const bool dStaging = d->desc.Usage == D3D11_USAGE_STAGING, sStaging = s->desc.Usage == D3D11_USAGE_STAGING;
    if (dStaging && sStaging)
      d->System() = s->System();
    else if (dStaging)
      glGetNamedBufferSubData(s->Name(), s->Offset(), d->desc.ByteWidth, d->System().data());
    else if (sStaging)
      glNamedBufferSubData(d->Name(), d->Offset(), d->desc.ByteWidth, s->System().data());
    else
      glCopyNamedBufferSubData(s->Name(), d->Name(), s->Offset(), d->Offset(), d->desc.ByteWidth);
    return;
  }
  auto* d = D3D11Texture2D::From(destination);
  auto* s = D3D11Texture2D::From(source);
  if (d->desc.Width != s->desc.Width || d->desc.Height != s->desc.Height || d->desc.MipLevels != s->desc.MipLevels ||
      d->desc.ArraySize != s->desc.ArraySize || d->format->internalFormat != s->format->internalFormat ||
      d->format->bytes != s->format->bytes)
    return d3d11::Warn(call, "textures of different shapes or formats");
  if (d->Staging() && s->Staging()) {
    // The source may itself be waiting for a read back; copying before it lands would take old
    // bytes.
    s->FinishReadBack();
    d->system = s->system;
    // The destination now holds newer data, so a read back it was still waiting for must not be
    // finished over it.
    d->readBackPending = false;
  } else if (d->Staging()) {
    d->ReadBackFrom(*s);
  } else if (s->Staging()) {
    s->UploadTo(*d);
  } else {
    d->CopyFrom(*s);
  }
}

void ID3D11DeviceContext::UpdateSubresource(ID3D11Resource* destination, UINT subresource, const D3D11_BOX* box,
                                            const void* data, UINT rowPitch, UINT) {
  const char* call = "UpdateSubresource";
  if (!destination || !data) return d3d11::Warn(call, "no resource or data");
  D3D11DeviceContext& c = Self(this);
  c.device_->MakeCurrent();
  if (TypeOf(destination) == D3D11_RESOURCE_DIMENSION_BUFFER) {
    auto* b = D3D11Buffer::From(static_cast<ID3D11Buffer*>(destination));
    if (b->desc.Usage != D3D11_USAGE_DEFAULT) return d3d11::Warn(call, "only default-usage buffers");
    if (b->desc.BindFlags & D3D11_BIND_CONSTANT_BUFFER && box) return d3d11::Warn(call, "a box on a constant buffer");
    // For buffers the box's left and right are byte positions, and data points at the first byte
    // of the box: left 16 and right 48 take 32 bytes from data. No box means the whole buffer. An
    // empty or inverted box is refused along with one that runs past the end.
    const UINT left = box ? box->left : 0, right = box ? box->right : b->desc.ByteWidth;
    if (right > b->desc.ByteWidth || left >= right) return d3d11::Warn(call, "box outside the buffer");
    glNamedBufferSubData(b->Name(), GLintptr(left), GLsizeiptr(right - left), data);
    return;
  }
  auto* t = D3D11Texture2D::From(destination);
  if (t->desc.Usage != D3D11_USAGE_DEFAULT) return d3d11::Warn(call, "only default-usage textures");
  if (subresource >= t->SubresourceCount()) return d3d11::Warn(call, "subresource %u", subresource);
  t->Upload(subresource, data, rowPitch, box);
}

void ID3D11DeviceContext::GenerateMips(ID3D11ShaderResourceView* view) {
  if (!view) return;
  D3D11DeviceContext& c = Self(this);
  c.device_->MakeCurrent();
  auto* v = d3d11::D3D11ShaderResourceView::From(view);
  if (!(v->texture->desc.MiscFlags & D3D11_RESOURCE_MISC_GENERATE_MIPS))
    return d3d11::Warn("GenerateMips", "the texture was not created for mip generation");
  // GL rebuilds the levels from the base level of the whole texture, so the range of mips the view
  // selects does not limit the work.
  glGenerateTextureMipmap(v->texture->texture);
}
