// DXGI formats translated to GL: texture storage, pixel transfer, vertex
// attribute and index forms. Looked up once, when an object is created.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>

#include "platform/dxgi/DXGIFormat.h"

namespace d3d11 {

struct FormatInfo {
  DXGI_FORMAT format;
  GLenum internalFormat;  // 0: not a texture format
  GLenum pixelFormat;     // pixel transfer format (GL_RGBA, GL_BGRA, ...)
  GLenum pixelType;       // pixel transfer type
  std::uint8_t bytes;     // per pixel, or per 4 x 4 block when compressed
  bool compressed;
  bool depth;
  bool stencil;
  bool renderable;  // colour render target
  // Vertex attribute form; components 0: not a vertex format.
  GLint components;  // 1-4, or GL_BGRA
  GLenum attribType;
  bool normalized;
  bool integer;  // read with glVertexAttribIFormat / sampled as an integer texture
};

const FormatInfo* FindFormat(DXGI_FORMAT format);

// Bytes of one row (of blocks for compressed formats) and of one whole mip
// level of a width x height image.
std::uint32_t RowPitch(const FormatInfo& format, std::uint32_t width);
std::uint32_t ImageBytes(const FormatInfo& format, std::uint32_t width, std::uint32_t height);

}  // namespace d3d11
