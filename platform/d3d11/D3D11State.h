// The four state objects, each translated to its finished GL parameters at
// creation; binding one at a draw only compares and sets.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>

#include "platform/d3d11/D3D11.h"

namespace d3d11 {

// Create is the way to get an instance, since the constructor is private. The initial values below
// are plain starting points, not the Direct3D default state: cull starts false, while Direct3D
// culls back faces by default.
class D3D11RasterizerState final : public ID3D11RasterizerState {
 public:
  static HRESULT Create(D3D11Device* device, const D3D11_RASTERIZER_DESC& desc, D3D11RasterizerState** out);
  // An unchecked downcast: the pointer must come from this class's Create. A null pointer stays
  // null.
  static D3D11RasterizerState* From(ID3D11RasterizerState* s) { return static_cast<D3D11RasterizerState*>(s); }

  D3D11_RASTERIZER_DESC desc;
  bool cull = false;
  GLenum cullFace = GL_BACK;
  GLenum frontFace = GL_CW;
  GLenum polygonMode = GL_FILL;
  bool depthClamp = false;  // depth clip off
  bool scissor = false;
  bool offset = false;
  // The three arguments of glPolygonOffsetClamp; all zero means no offset.
  float offsetFactor = 0, offsetUnits = 0, offsetClamp = 0;
  bool lineSmooth = false;

 private:
  D3D11RasterizerState(D3D11Device* device, const D3D11_RASTERIZER_DESC& desc);
};

class D3D11BlendState final : public ID3D11BlendState {
 public:
  static HRESULT Create(D3D11Device* device, const D3D11_BLEND_DESC& desc, D3D11BlendState** out);
  static D3D11BlendState* From(ID3D11BlendState* s) { return static_cast<D3D11BlendState*>(s); }

  struct Target {
    bool enable;
    GLenum srcRgb, dstRgb, srcAlpha, dstAlpha, opRgb, opAlpha;
    std::uint8_t writeMask;
  };
  D3D11_BLEND_DESC desc;
  // One entry for each of Direct3D's eight render-target slots. The array has no initialiser, so
  // the constructor has to fill every entry before a draw reads one.
  Target targets[8];
  bool usesBlendFactor = false;

 private:
  D3D11BlendState(D3D11Device* device, const D3D11_BLEND_DESC& desc);
  // Private, so outside code cannot delete the object or put it on the stack; its life ends
  // through the reference count.
  ~D3D11BlendState() override;
};

class D3D11DepthStencilState final : public ID3D11DepthStencilState {
 public:
  static HRESULT Create(D3D11Device* device, const D3D11_DEPTH_STENCIL_DESC& desc, D3D11DepthStencilState** out);
  static D3D11DepthStencilState* From(ID3D11DepthStencilState* s) { return static_cast<D3D11DepthStencilState*>(s); }

  struct Face {
    GLenum func, fail, depthFail, pass;
  };
  D3D11_DEPTH_STENCIL_DESC desc;
  bool depthTest = true;
  bool depthWrite = true;
  GLenum depthFunc = GL_LESS;
  bool stencil = false;
  // Zeroed at first, and 0 is not a GL comparison function, so func needs a real value before
  // stencil testing is turned on.
  Face faces[2]{};  // front, back
  // 0xff covers all bits of an 8-bit stencil buffer.
  GLuint readMask = 0xff, writeMask = 0xff;

 private:
  D3D11DepthStencilState(D3D11Device* device, const D3D11_DEPTH_STENCIL_DESC& desc);
  ~D3D11DepthStencilState() override;
};

class D3D11SamplerState final : public ID3D11SamplerState {
 public:
  static HRESULT Create(D3D11Device* device, const D3D11_SAMPLER_DESC& desc, D3D11SamplerState** out);
  static D3D11SamplerState* From(ID3D11SamplerState* s) { return static_cast<D3D11SamplerState*>(s); }
  // Fills a GL sampler object from a description (also the device's default).
  static HRESULT Translate(const D3D11_SAMPLER_DESC& desc, GLuint sampler);

  D3D11_SAMPLER_DESC desc;
  // 0 is GL's name for no sampler object; a unit bound to it falls back to the texture's own
  // parameters.
  GLuint sampler = 0;

 private:
  D3D11SamplerState(D3D11Device* device, const D3D11_SAMPLER_DESC& desc);
  ~D3D11SamplerState() override;
};

// The state of a new context, as Direct3D defines it.
D3D11_RASTERIZER_DESC DefaultRasterizerDesc();
D3D11_BLEND_DESC DefaultBlendDesc();
D3D11_DEPTH_STENCIL_DESC DefaultDepthStencilDesc();
D3D11_SAMPLER_DESC DefaultSamplerDesc();

}  // namespace d3d11
