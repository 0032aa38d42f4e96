/*
 * Creates 2D textures and moves their pixels between Direct3D's memory layout and GL. A texture
 * has one of two forms: staging textures keep tightly packed subresources in system memory, the
 * others own immutable GL storage. Create validates, picks the form and fills in initial data.
 * Copies between GL textures stay in GL; a read-back goes through a pixel buffer in two steps,
 * ReadBackFrom and later FinishReadBack, and until the second one the system copy is out of date.
 * Subresources are numbered by mip level first, then by slice.
 */
#include "platform/d3d11/D3D11Texture.h"

#include <algorithm>
#include <cstring>

#include "platform/d3d11/D3D11Context.h"
#include "platform/d3d11/D3D11Device.h"
#include "platform/d3d11/D3D11FaultInjection.h"
#include "platform/d3d11/D3D11Log.h"

namespace d3d11 {
namespace {

const IID* const kTextureInterfaces[] = {&IID_ID3D11DeviceChild, &IID_ID3D11Resource, &IID_ID3D11Texture2D,
                                         nullptr};

UINT FullMipCount(UINT width, UINT height) {
  UINT levels = 1;
  // The larger side decides: 256 x 64 halves from 256 down to 1 in eight steps, giving 9 levels.
  for (UINT size = std::max(width, height); size > 1; size >>= 1) ++levels;
  return levels;
}

// Direct3D packs D24_UNORM_S8_UINT as depth in the low 24 bits and stencil in
// the high 8; GL's UNSIGNED_INT_24_8 the other way round.
void DepthStencilToGl(std::uint32_t* words, std::size_t count) {
  // A rotation by eight bits: stencil 0x80 with full depth is 0x80ffffff in Direct3D and
  // 0xffffff80 in GL.
  for (std::size_t i = 0; i < count; ++i) words[i] = (words[i] << 8) | (words[i] >> 24);
}
void DepthStencilFromGl(std::uint32_t* words, std::size_t count) {
  // The opposite rotation; each word has to go through it exactly once, since a second pass would
  // scramble depth and stencil.
  for (std::size_t i = 0; i < count; ++i) words[i] = (words[i] >> 8) | (words[i] << 24);
}

// Invalid requests get E_INVALIDARG, while legal ones that this implementation does not offer get
// E_NOTIMPL. The format is checked first because later tests read through f.
HRESULT Validate(const D3D11_TEXTURE2D_DESC& d, const FormatInfo* f, const D3D11_SUBRESOURCE_DATA* data) {
  const char* call = "CreateTexture2D";
  if (d.Format == DXGI_FORMAT_UNKNOWN) return Fail(E_INVALIDARG, call, "no format");
  if (!f || !f->internalFormat) return Fail(E_NOTIMPL, call, "format %u is not supported", unsigned(d.Format));
  if (d.Width == 0 || d.Height == 0 || d.Width > D3D11_REQ_TEXTURE2D_U_OR_V_DIMENSION ||
      d.Height > D3D11_REQ_TEXTURE2D_U_OR_V_DIMENSION)
    return Fail(E_INVALIDARG, call, "size %u x %u", d.Width, d.Height);
  // Zero passes on purpose: it asks for the full chain, and Create replaces it with the real
  // count.
  if (d.MipLevels > FullMipCount(d.Width, d.Height)) return Fail(E_INVALIDARG, call, "%u mip levels", d.MipLevels);
  if (d.ArraySize == 0 || d.ArraySize > D3D11_REQ_TEXTURE2D_ARRAY_AXIS_DIMENSION) return Fail(E_INVALIDARG, call, "array size %u", d.ArraySize);
  if (d.SampleDesc.Count != 1 || d.SampleDesc.Quality != 0)
    return Fail(E_NOTIMPL, call, "multisampled textures are not supported");
  if ((d.MiscFlags & D3D11_RESOURCE_MISC_TEXTURECUBE) && d.ArraySize % kCubeFaces != 0)
    return Fail(E_INVALIDARG, call, "a cube texture of %u slices (not a multiple of 6)", d.ArraySize);
  // The check above has turned away sizes that are not multiples of six, so 7 slices are an
  // invalid argument, while 12 arrive here as an unsupported cube array.
  if ((d.MiscFlags & D3D11_RESOURCE_MISC_TEXTURECUBE) && d.ArraySize != kCubeFaces)
    return Fail(E_NOTIMPL, call, "cube arrays are not supported");
  if (d.MiscFlags & ~UINT(D3D11_RESOURCE_MISC_TEXTURECUBE | D3D11_RESOURCE_MISC_GENERATE_MIPS))
    return Fail(E_NOTIMPL, call, "misc flags 0x%x are not supported", d.MiscFlags);
  const UINT known = D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET | D3D11_BIND_DEPTH_STENCIL;
  if (d.BindFlags & ~known) return Fail(E_NOTIMPL, call, "bind flags 0x%x are not supported", d.BindFlags);
  if ((d.BindFlags & D3D11_BIND_RENDER_TARGET) && !f->renderable)
    return Fail(E_INVALIDARG, call, "format %u cannot be a render target", unsigned(d.Format));
  if ((d.BindFlags & D3D11_BIND_DEPTH_STENCIL) && !f->depth)
    return Fail(E_INVALIDARG, call, "format %u cannot be a depth-stencil target", unsigned(d.Format));
  if ((d.BindFlags & D3D11_BIND_DEPTH_STENCIL) && (d.BindFlags & D3D11_BIND_RENDER_TARGET))
    return Fail(E_INVALIDARG, call, "render target and depth-stencil at once");
  // Comparing the masked flags with both bits demands both; a plain non-zero test would accept
  // either one.
  if ((d.MiscFlags & D3D11_RESOURCE_MISC_GENERATE_MIPS) &&
      (d.BindFlags & (D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE)) !=
          (D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE))
    return Fail(E_INVALIDARG, call, "mip generation needs render-target and shader-resource binding");
  switch (d.Usage) {
    case D3D11_USAGE_DEFAULT:
      if (d.CPUAccessFlags) return Fail(E_INVALIDARG, call, "default usage with CPU access");
      break;
    case D3D11_USAGE_IMMUTABLE:
      if (d.CPUAccessFlags || !data) return Fail(E_INVALIDARG, call, "immutable usage needs data and no CPU access");
      break;
    case D3D11_USAGE_DYNAMIC:
      // Zero mip levels fail here too, although Direct3D reads that as a full chain: the level
      // count must be given as 1.
      if (d.CPUAccessFlags != D3D11_CPU_ACCESS_WRITE || d.MipLevels != 1 || d.ArraySize != 1 ||
          (d.BindFlags & ~UINT(D3D11_BIND_SHADER_RESOURCE)))
        return Fail(E_INVALIDARG, call, "dynamic textures: one level, CPU write, shader resource only");
      break;
    case D3D11_USAGE_STAGING:
      if (d.BindFlags || !d.CPUAccessFlags) return Fail(E_INVALIDARG, call, "staging: no binding, CPU access");
      break;
    default:
      return Fail(E_INVALIDARG, call, "unknown usage %u", unsigned(d.Usage));
  }
  return S_OK;
}

}  // namespace

D3D11Texture2D::D3D11Texture2D(D3D11Device* device, const D3D11_TEXTURE2D_DESC& d)
    : ID3D11Texture2D(kTextureInterfaces, device, D3D11_RESOURCE_DIMENSION_TEXTURE2D), desc(d) {}

HRESULT D3D11Texture2D::Create(D3D11Device* device, const D3D11_TEXTURE2D_DESC& descIn,
                               const D3D11_SUBRESOURCE_DATA* data, D3D11Texture2D** out) {
  // May be null for an unknown format; Validate refuses that before f is used.
  const FormatInfo* f = FindFormat(descIn.Format);
  HRESULT hr = Validate(descIn, f, data);
  if (FAILED(hr)) return hr;
  D3D11_TEXTURE2D_DESC d = descIn;
  // Resolved before the object is made, because subresource numbers are divided by this count and
  // zero would break them.
  if (d.MipLevels == 0) d.MipLevels = FullMipCount(d.Width, d.Height);
  device->MakeCurrent();
  auto* t = new D3D11Texture2D(device, d);
  t->format = f;
  if (t->Staging()) {
    // The offset one past the last subresource is the total size. Zero filling gives defined
    // contents when no initial data comes.
    t->system.assign(t->SubresourceOffset(t->SubresourceCount()), 0);
    if (data)
      for (UINT s = 0; s < t->SubresourceCount(); ++s) {
        // Rows in memory, not texel rows: for block-compressed formats, one row holds a line of 4
        // x 4 blocks. The source may have padded rows, the system copy has none.
        const UINT mip = s % d.MipLevels, rows = ImageBytes(*f, t->MipWidth(mip), t->MipHeight(mip)) /
                                                 RowPitch(*f, t->MipWidth(mip));
        for (UINT r = 0; r < rows; ++r)
          std::memcpy(t->system.data() + t->SubresourceOffset(s) + r * RowPitch(*f, t->MipWidth(mip)),
                      static_cast<const std::uint8_t*>(data[s].pSysMem) + std::size_t(r) * data[s].SysMemPitch,
                      RowPitch(*f, t->MipWidth(mip)));
      }
    *out = t;
    return S_OK;
  }
  // The cube test comes first, since a cube has six slices and would otherwise become a 2D array.
  t->target = t->Cube() ? GL_TEXTURE_CUBE_MAP : d.ArraySize > 1 ? GL_TEXTURE_2D_ARRAY : GL_TEXTURE_2D;
  glCreateTextures(t->target, 1, &t->texture);
  // A cube map takes the 2D call, which allocates all six faces at once.
  if (t->target == GL_TEXTURE_2D_ARRAY)
    glTextureStorage3D(t->texture, d.MipLevels, f->internalFormat, d.Width, d.Height, d.ArraySize);
  else
    glTextureStorage2D(t->texture, d.MipLevels, f->internalFormat, d.Width, d.Height);
  if (glGetError() != GL_NO_ERROR) {
    // Releasing the last reference runs the destructor, which also deletes the GL name made above.
    t->Release();
    return Fail(E_OUTOFMEMORY, "CreateTexture2D", "GL refused %u x %u storage of format %u", d.Width, d.Height,
                unsigned(d.Format));
  }
  if (data)
    for (UINT s = 0; s < t->SubresourceCount(); ++s) {
      if (!data[s].pSysMem) {
        // Earlier subresources may already be uploaded; the whole texture is dropped and out stays
        // unset.
        t->Release();
        return Fail(E_INVALIDARG, "CreateTexture2D", "initial data of subresource %u has no memory", s);
      }
      t->Upload(s, data[s].pSysMem, data[s].SysMemPitch);
    }
  *out = t;
  return S_OK;
}

D3D11Texture2D::~D3D11Texture2D() {
  // The last release can come while another context is current. Either name below may be 0:
  // staging textures have no GL texture, and readBack is made only at the first read-back.
  device_->MakeCurrent();
  device_->DeleteTexture(texture);
  device_->DeleteBuffer(readBack);
}

// Walks the packed layout, all mips of slice 0 and then those of slice 1. For a 4 x 4 texture with
// 4 bytes per texel and 3 levels, a slice takes 64 + 16 + 4 = 84 bytes, so subresource 4 starts at
// 84 + 64 = 148.
std::size_t D3D11Texture2D::SubresourceOffset(UINT subresource) const {
  std::size_t offset = 0;
  for (UINT s = 0; s < subresource; ++s) {
    const UINT mip = s % desc.MipLevels;
    offset += ImageBytes(*format, MipWidth(mip), MipHeight(mip));
  }
  return offset;
}

// Writes one subresource, or the box within it, of a texture with GL storage. The data pointer
// refers to the first texel of the region, not of the whole level, and the context must be
// current.
void D3D11Texture2D::Upload(UINT subresource, const void* data, UINT rowPitch, const D3D11_BOX* box) {
  const UINT mip = subresource % desc.MipLevels;
  // With 3 levels, subresource 7 is mip 1 of slice 2.
  const GLint slice = GLint(subresource / desc.MipLevels);
  GLint x = 0, y = 0;
  GLsizei w = GLsizei(MipWidth(mip)), h = GLsizei(MipHeight(mip));
  if (box) {
    x = GLint(box->left);
    y = GLint(box->top);
    w = GLsizei(box->right - box->left);
    h = GLsizei(box->bottom - box->top);
  }
  // For cube maps the direct-state 3D calls take the face as the slice, so arrays and cubes share
  // one path.
  const bool layered = target != GL_TEXTURE_2D;
  if (format->compressed) {
    const UINT tight = RowPitch(*format, UINT(w));
    // Partial blocks count as whole ones: 10 texel rows need 3 block rows, and a 1-texel mip still
    // needs 1.
    const UINT blockRows = (UINT(h) + 3) / 4;
    std::vector<std::uint8_t> packed;
    const void* source = data;
    // The compressed upload is given exactly tight * blockRows bytes, so padded rows are packed
    // together first. Data that is already tight is passed without a copy.
    if (rowPitch != tight) {
      packed.resize(std::size_t(tight) * blockRows);
      for (UINT r = 0; r < blockRows; ++r)
        std::memcpy(packed.data() + std::size_t(r) * tight, static_cast<const std::uint8_t*>(data) + std::size_t(r) * rowPitch,
                    tight);
      source = packed.data();
    }
    const GLsizei bytes = GLsizei(tight * blockRows);
    if (layered)
      glCompressedTextureSubImage3D(texture, mip, x, y, slice, w, h, 1, format->internalFormat, bytes, source);
    else
      glCompressedTextureSubImage2D(texture, mip, x, y, w, h, format->internalFormat, bytes, source);
    return;
  }
  std::vector<std::uint32_t> converted;
  if (format->format == DXGI_FORMAT_D24_UNORM_S8_UINT) {
    // The words are rotated in a copy because the caller's memory is const. The copy has no
    // padding, so rowPitch is replaced to match it.
    converted.resize(std::size_t(w) * h);
    for (GLsizei r = 0; r < h; ++r)
      std::memcpy(converted.data() + std::size_t(r) * w, static_cast<const std::uint8_t*>(data) + std::size_t(r) * rowPitch,
                  std::size_t(w) * 4);
    DepthStencilToGl(converted.data(), converted.size());
    data = converted.data();
    rowPitch = UINT(w) * 4;
  }
  // GL wants the row length in pixels, not bytes: a pitch of 1024 with 4 bytes per texel gives
  // 256.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(rowPitch / format->bytes));
  if (layered)
    glTextureSubImage3D(texture, mip, x, y, slice, w, h, 1, format->pixelFormat, format->pixelType, data);
  else
    glTextureSubImage2D(texture, mip, x, y, w, h, format->pixelFormat, format->pixelType, data);
  // This is context-wide state; left set, it would skew later uploads that expect tight rows.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

// Copies all subresources inside GL, with no layout conversion. Sizes and counts come from this
// texture, so the source needs the same dimensions, levels and slices.
void D3D11Texture2D::CopyFrom(D3D11Texture2D& source) {
  for (UINT s = 0; s < SubresourceCount(); ++s) {
    const UINT mip = s % desc.MipLevels;
    const GLint slice = GLint(s / desc.MipLevels);
    glCopyImageSubData(source.texture, source.target, mip, 0, 0, slice, texture, target, mip, 0, 0, slice,
                       GLsizei(MipWidth(mip)), GLsizei(MipHeight(mip)), 1);
  }
}

// Starts reading a GL texture into this staging texture. The pixels go to a buffer object, so the
// caller need not wait for the GPU here; FinishReadBack fetches them.
void D3D11Texture2D::ReadBackFrom(D3D11Texture2D& source) {
  const std::size_t total = system.size();
  // Made once and reused, as the size of the system copy never changes after creation.
  if (!readBack) {
    glCreateBuffers(1, &readBack);
    glNamedBufferStorage(readBack, GLsizeiptr(total), nullptr, GL_CLIENT_STORAGE_BIT);
  }
  glBindBuffer(GL_PIXEL_PACK_BUFFER, readBack);
  for (UINT s = 0; s < SubresourceCount(); ++s) {
    const UINT mip = s % desc.MipLevels;
    const GLint slice = GLint(s / desc.MipLevels);
    const GLsizei w = GLsizei(MipWidth(mip)), h = GLsizei(MipHeight(mip));
    const GLsizei bytes = GLsizei(ImageBytes(*format, UINT(w), UINT(h)));
    // While a pack buffer is bound, GL takes the pointer as a byte offset into it. Using the
    // offsets of the system copy lets FinishReadBack fetch everything with one call.
    void* offset = reinterpret_cast<void*>(SubresourceOffset(s));
    if (format->compressed)
      glGetCompressedTextureSubImage(source.texture, mip, 0, 0, slice, w, h, 1, bytes, offset);
    else
      glGetTextureSubImage(source.texture, mip, 0, 0, slice, w, h, 1, format->pixelFormat, format->pixelType, bytes,
                           offset);
  }
  // If it stayed bound, later pixel reads into client memory would have their pointers taken as
  // offsets.
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  readBackPending = true;
}

void D3D11Texture2D::FinishReadBack() {
  if (!readBackPending) return;
  // Cleared at once, so a repeated call neither fetches again nor rotates the depth-stencil words
  // a second time.
  readBackPending = false;
  // Waits until the GPU has finished the copies into the buffer.
  glGetNamedBufferSubData(readBack, 0, GLsizeiptr(system.size()), system.data());
  if (format->format == DXGI_FORMAT_D24_UNORM_S8_UINT)
    DepthStencilFromGl(reinterpret_cast<std::uint32_t*>(system.data()), system.size() / 4);
}

void D3D11Texture2D::UploadTo(D3D11Texture2D& destination) {
  // A pending read-back must land first, or the destination would receive the old system copy. The
  // data is then in Direct3D layout, which is what Upload expects.
  FinishReadBack();
  for (UINT s = 0; s < SubresourceCount(); ++s) {
    const UINT mip = s % desc.MipLevels;
    destination.Upload(s, system.data() + SubresourceOffset(s), RowPitch(*format, MipWidth(mip)));
  }
}

}  // namespace d3d11

void ID3D11Texture2D::GetDesc(D3D11_TEXTURE2D_DESC* desc) {
  // Reports the resolved level count, so a texture created with zero mip levels shows its real
  // number.
  if (desc) *desc = static_cast<d3d11::D3D11Texture2D*>(this)->desc;
}

HRESULT ID3D11Device::CreateTexture2D(const D3D11_TEXTURE2D_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData,
                                      ID3D11Texture2D** texture) {
  // Clears the caller's pointer before anything can fail, so an error return does not leave an old
  // value there.
  d3d11::NullOut(texture);
  if (desc == nullptr) return d3d11::Fail(E_INVALIDARG, "CreateTexture2D", "no description");
  // Asked before any object exists, so a refusal has nothing to undo.
  if (d3d11::CreationRefused(d3d11::CreationKind::Texture2D, "CreateTexture2D")) return E_OUTOFMEMORY;
  d3d11::D3D11Texture2D* created = nullptr;
  HRESULT hr = d3d11::D3D11Texture2D::Create(d3d11::D3D11Device::From(this), *desc, initialData, &created);
  if (FAILED(hr)) return hr;
  return d3d11::HandOut(created, texture);
}
