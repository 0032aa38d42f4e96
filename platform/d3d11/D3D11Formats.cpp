#include "platform/d3d11/D3D11Formats.h"

namespace d3d11 {
namespace {

// clang-format off
constexpr FormatInfo kFormats[] = {
  // format                               internal            pixel format        pixel type                 bytes cmp    depth  stencil render  comps     attrib type        norm   int
  {DXGI_FORMAT_R32G32B32A32_TYPELESS,    GL_RGBA32F,          GL_RGBA,            GL_FLOAT,                   16, false, false, false, true,  4,        GL_FLOAT,          false, false},
  {DXGI_FORMAT_R32G32B32A32_FLOAT,       GL_RGBA32F,          GL_RGBA,            GL_FLOAT,                   16, false, false, false, true,  4,        GL_FLOAT,          false, false},
  {DXGI_FORMAT_R32G32B32A32_UINT,        GL_RGBA32UI,         GL_RGBA_INTEGER,    GL_UNSIGNED_INT,            16, false, false, false, true,  4,        GL_UNSIGNED_INT,   false, true},
  {DXGI_FORMAT_R32G32B32A32_SINT,        GL_RGBA32I,          GL_RGBA_INTEGER,    GL_INT,                     16, false, false, false, true,  4,        GL_INT,            false, true},
  {DXGI_FORMAT_R32G32B32_FLOAT,          GL_RGB32F,           GL_RGB,             GL_FLOAT,                   12, false, false, false, false, 3,        GL_FLOAT,          false, false},
  {DXGI_FORMAT_R32G32B32_UINT,           GL_RGB32UI,          GL_RGB_INTEGER,     GL_UNSIGNED_INT,            12, false, false, false, false, 3,        GL_UNSIGNED_INT,   false, true},
  {DXGI_FORMAT_R32G32B32_SINT,           GL_RGB32I,           GL_RGB_INTEGER,     GL_INT,                     12, false, false, false, false, 3,        GL_INT,            false, true},
  {DXGI_FORMAT_R16G16B16A16_FLOAT,       GL_RGBA16F,          GL_RGBA,            GL_HALF_FLOAT,               8, false, false, false, true,  4,        GL_HALF_FLOAT,     false, false},
  {DXGI_FORMAT_R16G16B16A16_UNORM,       GL_RGBA16,           GL_RGBA,            GL_UNSIGNED_SHORT,           8, false, false, false, true,  4,        GL_UNSIGNED_SHORT, true,  false},
  {DXGI_FORMAT_R32G32_FLOAT,             GL_RG32F,            GL_RG,              GL_FLOAT,                    8, false, false, false, true,  2,        GL_FLOAT,          false, false},
  {DXGI_FORMAT_R32G32_UINT,              GL_RG32UI,           GL_RG_INTEGER,      GL_UNSIGNED_INT,             8, false, false, false, true,  2,        GL_UNSIGNED_INT,   false, true},
  {DXGI_FORMAT_R32G32_SINT,              GL_RG32I,            GL_RG_INTEGER,      GL_INT,                      8, false, false, false, true,  2,        GL_INT,            false, true},
  {DXGI_FORMAT_R8G8B8A8_TYPELESS,        GL_RGBA8,            GL_RGBA,            GL_UNSIGNED_BYTE,            4, false, false, false, true,  4,        GL_UNSIGNED_BYTE,  true,  false},
  {DXGI_FORMAT_R8G8B8A8_UNORM,           GL_RGBA8,            GL_RGBA,            GL_UNSIGNED_BYTE,            4, false, false, false, true,  4,        GL_UNSIGNED_BYTE,  true,  false},
  {DXGI_FORMAT_R8G8B8A8_UNORM_SRGB,      GL_SRGB8_ALPHA8,     GL_RGBA,            GL_UNSIGNED_BYTE,            4, false, false, false, true,  0,        0,                 false, false},
  {DXGI_FORMAT_R8G8B8A8_UINT,            GL_RGBA8UI,          GL_RGBA_INTEGER,    GL_UNSIGNED_BYTE,            4, false, false, false, true,  4,        GL_UNSIGNED_BYTE,  false, true},
  {DXGI_FORMAT_R16G16_FLOAT,             GL_RG16F,            GL_RG,              GL_HALF_FLOAT,               4, false, false, false, true,  2,        GL_HALF_FLOAT,     false, false},
  {DXGI_FORMAT_D32_FLOAT,                GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT,                  4, false, true,  false, false, 0,        0,                 false, false},
  {DXGI_FORMAT_R32_FLOAT,                GL_R32F,             GL_RED,             GL_FLOAT,                    4, false, false, false, true,  1,        GL_FLOAT,          false, false},
  {DXGI_FORMAT_R32_UINT,                 GL_R32UI,            GL_RED_INTEGER,     GL_UNSIGNED_INT,             4, false, false, false, true,  1,        GL_UNSIGNED_INT,   false, true},
  {DXGI_FORMAT_R32_SINT,                 GL_R32I,             GL_RED_INTEGER,     GL_INT,                      4, false, false, false, true,  1,        GL_INT,            false, true},
  {DXGI_FORMAT_D24_UNORM_S8_UINT,        GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL,   GL_UNSIGNED_INT_24_8,        4, false, true,  true,  false, 0,        0,                 false, false},
  {DXGI_FORMAT_R8G8_UNORM,               GL_RG8,              GL_RG,              GL_UNSIGNED_BYTE,            2, false, false, false, true,  2,        GL_UNSIGNED_BYTE,  true,  false},
  {DXGI_FORMAT_R16_FLOAT,                GL_R16F,             GL_RED,             GL_HALF_FLOAT,               2, false, false, false, true,  1,        GL_HALF_FLOAT,     false, false},
  {DXGI_FORMAT_R16_UINT,                 GL_R16UI,            GL_RED_INTEGER,     GL_UNSIGNED_SHORT,           2, false, false, false, true,  1,        GL_UNSIGNED_SHORT, false, true},
  {DXGI_FORMAT_R8_UNORM,                 GL_R8,               GL_RED,             GL_UNSIGNED_BYTE,            1, false, false, false, true,  1,        GL_UNSIGNED_BYTE,  true,  false},
  {DXGI_FORMAT_BC1_UNORM,                GL_COMPRESSED_RGBA_S3TC_DXT1_EXT,       0, 0,                           8, true,  false, false, false, 0,        0,                 false, false},
  {DXGI_FORMAT_BC1_UNORM_SRGB,           GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT1_EXT, 0, 0,                           8, true,  false, false, false, 0,        0,                 false, false},
  {DXGI_FORMAT_BC2_UNORM,                GL_COMPRESSED_RGBA_S3TC_DXT3_EXT,       0, 0,                          16, true,  false, false, false, 0,        0,                 false, false},
  {DXGI_FORMAT_BC2_UNORM_SRGB,           GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT, 0, 0,                          16, true,  false, false, false, 0,        0,                 false, false},
  {DXGI_FORMAT_BC3_UNORM,                GL_COMPRESSED_RGBA_S3TC_DXT5_EXT,       0, 0,                          16, true,  false, false, false, 0,        0,                 false, false},
  {DXGI_FORMAT_BC3_UNORM_SRGB,           GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT, 0, 0,                          16, true,  false, false, false, 0,        0,                 false, false},
  {DXGI_FORMAT_B8G8R8A8_UNORM,           GL_RGBA8,            GL_BGRA,            GL_UNSIGNED_BYTE,            4, false, false, false, true,  GL_BGRA,  GL_UNSIGNED_BYTE,  true,  false},
  {DXGI_FORMAT_B8G8R8X8_UNORM,           GL_RGB8,             GL_BGRA,            GL_UNSIGNED_BYTE,            4, false, false, false, true,  0,        0,                 false, false},
  {DXGI_FORMAT_B8G8R8A8_UNORM_SRGB,      GL_SRGB8_ALPHA8,     GL_BGRA,            GL_UNSIGNED_BYTE,            4, false, false, false, true,  0,        0,                 false, false},
};
// clang-format on

}  // namespace

const FormatInfo* FindFormat(DXGI_FORMAT format) {
  for (const FormatInfo& f : kFormats)
    if (f.format == format) return &f;
  return nullptr;
}

std::uint32_t RowPitch(const FormatInfo& format, std::uint32_t width) {
  if (format.compressed) return ((width + 3) / 4) * format.bytes;
  return width * format.bytes;
}

std::uint32_t ImageBytes(const FormatInfo& format, std::uint32_t width, std::uint32_t height) {
  std::uint32_t rows = format.compressed ? (height + 3) / 4 : height;
  return RowPitch(format, width) * rows;
}

}  // namespace d3d11
