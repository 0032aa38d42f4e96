// ID3D11Texture2D and its views on GL textures and framebuffers.
// Textures are immutable GL storage (2D, 2D array or cube map); staging
// textures live in system memory, with a pixel-pack buffer that a
// CopyResource reads back into without waiting (the wait comes at Map).
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "platform/d3d11/D3D11.h"
#include "platform/d3d11/D3D11Formats.h"

namespace d3d11 {

// The slices of a cube texture.
constexpr UINT kCubeFaces = 6;

class D3D11Texture2D final : public ID3D11Texture2D {
 public:
  static HRESULT Create(D3D11Device* device, const D3D11_TEXTURE2D_DESC& desc, const D3D11_SUBRESOURCE_DATA* data,
                        D3D11Texture2D** out);
  static D3D11Texture2D* From(ID3D11Resource* resource) { return static_cast<D3D11Texture2D*>(resource); }

  bool Staging() const { return desc.Usage == D3D11_USAGE_STAGING; }
  bool Cube() const { return (desc.MiscFlags & D3D11_RESOURCE_MISC_TEXTURECUBE) != 0; }
  UINT SubresourceCount() const { return desc.MipLevels * desc.ArraySize; }
  std::uint32_t MipWidth(UINT mip) const { return desc.Width >> mip ? desc.Width >> mip : 1; }
  std::uint32_t MipHeight(UINT mip) const { return desc.Height >> mip ? desc.Height >> mip : 1; }
  // Staging layout: subresource i starts at SubresourceOffset(i), rows of
  // RowPitch(mip) bytes, tightly packed.
  std::size_t SubresourceOffset(UINT subresource) const;

  // Uploads one subresource from system memory (pitches in bytes).
  void Upload(UINT subresource, const void* data, UINT rowPitch, const D3D11_BOX* box = nullptr);
  // GPU copy of every subresource from a texture of the same shape.
  void CopyFrom(D3D11Texture2D& source);
  // Starts the read-back of `source` into this staging texture.
  void ReadBackFrom(D3D11Texture2D& source);
  // Finishes a pending read-back (waits for the GPU), then the system copy is current.
  void FinishReadBack();
  // Uploads this staging texture's system memory into `destination`.
  void UploadTo(D3D11Texture2D& destination);

  D3D11_TEXTURE2D_DESC desc;
  const FormatInfo* format = nullptr;
  std::vector<std::uint8_t> system;  // staging content

  // --- GL objects ---
  GLuint texture = 0;  // 0 for staging
  GLenum target = 0;   // GL_TEXTURE_2D, GL_TEXTURE_2D_ARRAY or GL_TEXTURE_CUBE_MAP
  GLuint readBack = 0;  // staging: pixel-pack buffer
  bool readBackPending = false;

 private:
  D3D11Texture2D(D3D11Device* device, const D3D11_TEXTURE2D_DESC& desc);
  ~D3D11Texture2D() override;
};

// A view of one mip level (and one array slice, or all) of a texture, with a
// framebuffer of its own that clears use when the view is not bound.
class D3D11RenderTargetView final : public ID3D11RenderTargetView {
 public:
  D3D11RenderTargetView(D3D11Device* device, D3D11Texture2D* texture, const D3D11_RENDER_TARGET_VIEW_DESC& desc);
  static D3D11RenderTargetView* From(ID3D11RenderTargetView* view) {
    return static_cast<D3D11RenderTargetView*>(view);
  }
  // Attaches the view to `framebuffer` at `attachment`.
  void Attach(GLuint framebuffer, GLenum attachment) const;

  D3D11Texture2D* const texture;  // referenced
  D3D11_RENDER_TARGET_VIEW_DESC desc;
  UINT mip = 0;
  int layer = -1;  // -1: every slice (layered), else one slice
  std::uint64_t id;
  GLuint clearFramebuffer = 0;

 private:
  ~D3D11RenderTargetView() override;
};

class D3D11DepthStencilView final : public ID3D11DepthStencilView {
 public:
  D3D11DepthStencilView(D3D11Device* device, D3D11Texture2D* texture, const D3D11_DEPTH_STENCIL_VIEW_DESC& desc);
  static D3D11DepthStencilView* From(ID3D11DepthStencilView* view) {
    return static_cast<D3D11DepthStencilView*>(view);
  }
  void Attach(GLuint framebuffer) const;

  D3D11Texture2D* const texture;  // referenced
  D3D11_DEPTH_STENCIL_VIEW_DESC desc;
  UINT mip = 0;
  int layer = -1;
  GLenum attachment = GL_DEPTH_STENCIL_ATTACHMENT;
  std::uint64_t id;
  GLuint clearFramebuffer = 0;

 private:
  ~D3D11DepthStencilView() override;
};

// The GL texture a shader samples: the texture itself when the view covers
// it whole in its own format, else a GL texture view.
class D3D11ShaderResourceView final : public ID3D11ShaderResourceView {
 public:
  static HRESULT Create(D3D11Device* device, D3D11Texture2D* texture, const D3D11_SHADER_RESOURCE_VIEW_DESC& desc,
                        D3D11ShaderResourceView** out);
  static D3D11ShaderResourceView* From(ID3D11ShaderResourceView* view) {
    return static_cast<D3D11ShaderResourceView*>(view);
  }

  D3D11Texture2D* const texture;  // referenced
  D3D11_SHADER_RESOURCE_VIEW_DESC desc;
  GLuint name = 0;
  bool cube = false;

 private:
  D3D11ShaderResourceView(D3D11Device* device, D3D11Texture2D* texture, const D3D11_SHADER_RESOURCE_VIEW_DESC& desc);
  ~D3D11ShaderResourceView() override;
  bool ownsName_ = false;
};

}  // namespace d3d11
