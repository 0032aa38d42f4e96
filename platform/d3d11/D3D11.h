// Direct3D 11 stand-in on OpenGL 4.5 core: the device, the immediate context
// and the objects the program creates. Declared by us from what the program
// calls; see platform/dxgi/Unknown.h for how interfaces map to the one
// implementation of each.
//
// Conventions kept on OpenGL (each has a test in tests/d3d11):
// - clip control upper-left / zero-to-one, rendering only into framebuffer
//   objects (the back buffer too): row 0 is the top, viewports and scissor
//   rectangles pass unchanged, SV_Position is (x + 0.5, y + 0.5) from the top
//   left, FrontCounterClockwise goes straight to glFrontFace;
// - clears ignore the bound blend, depth, rasterizer and scissor state;
// - constant buffers, shader resources and samplers are per stage; each
//   (texture, sampler) pair a shader samples gets a texture unit of its own;
// - input layouts and stages match by semantic;
// - WRITE_DISCARD maps never wait for the GPU;
// - null views sample zero; first vertex provokes; cube maps are seamless;
//   float targets blend unclamped.
//
// A headless device for tests and tools (no window, no swap chain):
//   ID3D11Device* device; ID3D11DeviceContext* context;
//   D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0,
//                     D3D11_SDK_VERSION, &device, nullptr, &context);
// D3D11CreateDeviceAndSwapChain with a headless window (or a null
// OutputWindow) gives a swap chain whose Present only flushes.
#pragma once

#include "platform/d3d11/D3D11Types.h"
#include "platform/dxgi/DXGI.h"

#include <string>

namespace d3d11 {
class D3D11Device;
class D3D11DeviceContext;
}

class ID3D11Device;
class ID3D11ClassLinkage;   // class linkage is not supported; always null
class ID3D11ClassInstance;  // class instances are not supported; always null

inline constexpr IID IID_ID3D11Device = TessaryIid(0x200);
inline constexpr IID IID_ID3D11DeviceChild = TessaryIid(0x201);
inline constexpr IID IID_ID3D11DeviceContext = TessaryIid(0x202);
inline constexpr IID IID_ID3D11Resource = TessaryIid(0x203);
inline constexpr IID IID_ID3D11Buffer = TessaryIid(0x204);
inline constexpr IID IID_ID3D11Texture2D = TessaryIid(0x205);
inline constexpr IID IID_ID3D11View = TessaryIid(0x206);
inline constexpr IID IID_ID3D11RenderTargetView = TessaryIid(0x207);
inline constexpr IID IID_ID3D11DepthStencilView = TessaryIid(0x208);
inline constexpr IID IID_ID3D11ShaderResourceView = TessaryIid(0x209);
inline constexpr IID IID_ID3D11RasterizerState = TessaryIid(0x20a);
inline constexpr IID IID_ID3D11BlendState = TessaryIid(0x20b);
inline constexpr IID IID_ID3D11DepthStencilState = TessaryIid(0x20c);
inline constexpr IID IID_ID3D11SamplerState = TessaryIid(0x20d);
inline constexpr IID IID_ID3D11VertexShader = TessaryIid(0x20e);
inline constexpr IID IID_ID3D11GeometryShader = TessaryIid(0x20f);
inline constexpr IID IID_ID3D11PixelShader = TessaryIid(0x210);
inline constexpr IID IID_ID3D11InputLayout = TessaryIid(0x211);

// The private data the stand-in keeps: the object's debug name (leak reports;
// GL object labels on a device made with D3D11_CREATE_DEVICE_DEBUG).
inline constexpr GUID WKPDID_D3DDebugObjectName = {
    0x429b8c22, 0x9188, 0x4b0c, {0x87, 0x42, 0xac, 0xb0, 0xbf, 0x85, 0xc2, 0x00}};

class ID3D11DeviceChild : public IUnknown {
 public:
  void GetDevice(ID3D11Device** device);
  // WKPDID_D3DDebugObjectName only (other data: E_NOTIMPL); `size` 0 clears
  // the name.
  HRESULT SetPrivateData(REFGUID guid, UINT size, const void* data);

 protected:
  // Every child keeps its device (and with it the GL context) alive.
  ID3D11DeviceChild(const IID* const* interfaces, d3d11::D3D11Device* device);
  ~ID3D11DeviceChild() override;
  d3d11::D3D11Device* const device_;
  bool holdsDevice_ = true;  // the immediate context drops it while released

 private:
  friend class d3d11::D3D11Device;
  friend class d3d11::D3D11DeviceContext;
  // The device's list of its live children (its leak report walks it).
  ID3D11DeviceChild* previousChild_ = nullptr;
  ID3D11DeviceChild* nextChild_ = nullptr;
  // Made by the stand-in for itself (the context's default states): never
  // reported as leaked.
  bool internal_ = false;
  std::string debugName_;
};

class ID3D11Resource : public ID3D11DeviceChild {
 public:
  void GetType(D3D11_RESOURCE_DIMENSION* dimension);

 protected:
  ID3D11Resource(const IID* const* interfaces, d3d11::D3D11Device* device, D3D11_RESOURCE_DIMENSION dimension)
      : ID3D11DeviceChild(interfaces, device), dimension_(dimension) {}
  const D3D11_RESOURCE_DIMENSION dimension_;
};

class ID3D11Buffer : public ID3D11Resource {
 public:
  void GetDesc(D3D11_BUFFER_DESC* desc);

 protected:
  using ID3D11Resource::ID3D11Resource;
};

class ID3D11Texture2D : public ID3D11Resource {
 public:
  void GetDesc(D3D11_TEXTURE2D_DESC* desc);

 protected:
  using ID3D11Resource::ID3D11Resource;
};

class ID3D11View : public ID3D11DeviceChild {
 public:
  // The viewed resource, with a reference added.
  void GetResource(ID3D11Resource** resource);

 protected:
  using ID3D11DeviceChild::ID3D11DeviceChild;
};

class ID3D11RenderTargetView : public ID3D11View {
 public:
  void GetDesc(D3D11_RENDER_TARGET_VIEW_DESC* desc);

 protected:
  using ID3D11View::ID3D11View;
};

class ID3D11DepthStencilView : public ID3D11View {
 public:
  void GetDesc(D3D11_DEPTH_STENCIL_VIEW_DESC* desc);

 protected:
  using ID3D11View::ID3D11View;
};

class ID3D11ShaderResourceView : public ID3D11View {
 public:
  void GetDesc(D3D11_SHADER_RESOURCE_VIEW_DESC* desc);

 protected:
  using ID3D11View::ID3D11View;
};

class ID3D11RasterizerState : public ID3D11DeviceChild {
 public:
  void GetDesc(D3D11_RASTERIZER_DESC* desc);

 protected:
  using ID3D11DeviceChild::ID3D11DeviceChild;
};

class ID3D11BlendState : public ID3D11DeviceChild {
 public:
  void GetDesc(D3D11_BLEND_DESC* desc);

 protected:
  using ID3D11DeviceChild::ID3D11DeviceChild;
};

class ID3D11DepthStencilState : public ID3D11DeviceChild {
 public:
  void GetDesc(D3D11_DEPTH_STENCIL_DESC* desc);

 protected:
  using ID3D11DeviceChild::ID3D11DeviceChild;
};

class ID3D11SamplerState : public ID3D11DeviceChild {
 public:
  void GetDesc(D3D11_SAMPLER_DESC* desc);

 protected:
  using ID3D11DeviceChild::ID3D11DeviceChild;
};

class ID3D11VertexShader : public ID3D11DeviceChild {
 protected:
  using ID3D11DeviceChild::ID3D11DeviceChild;
};

class ID3D11GeometryShader : public ID3D11DeviceChild {
 protected:
  using ID3D11DeviceChild::ID3D11DeviceChild;
};

class ID3D11PixelShader : public ID3D11DeviceChild {
 protected:
  using ID3D11DeviceChild::ID3D11DeviceChild;
};

class ID3D11InputLayout : public ID3D11DeviceChild {
 protected:
  using ID3D11DeviceChild::ID3D11DeviceChild;
};

// The immediate context. Setters only record state; a draw applies what
// changed to GL.
class ID3D11DeviceContext : public ID3D11DeviceChild {
 public:
  void IASetInputLayout(ID3D11InputLayout* layout);
  void IASetVertexBuffers(UINT startSlot, UINT numBuffers, ID3D11Buffer* const* buffers, const UINT* strides,
                          const UINT* offsets);
  void IASetIndexBuffer(ID3D11Buffer* buffer, DXGI_FORMAT format, UINT offset);
  void IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY topology);

  void VSSetShader(ID3D11VertexShader* shader, ID3D11ClassInstance* const* instances, UINT numInstances);
  void VSSetConstantBuffers(UINT startSlot, UINT numBuffers, ID3D11Buffer* const* buffers);
  void VSSetShaderResources(UINT startSlot, UINT numViews, ID3D11ShaderResourceView* const* views);
  void VSSetSamplers(UINT startSlot, UINT numSamplers, ID3D11SamplerState* const* samplers);
  void GSSetShader(ID3D11GeometryShader* shader, ID3D11ClassInstance* const* instances, UINT numInstances);
  void GSSetConstantBuffers(UINT startSlot, UINT numBuffers, ID3D11Buffer* const* buffers);
  void GSSetShaderResources(UINT startSlot, UINT numViews, ID3D11ShaderResourceView* const* views);
  void GSSetSamplers(UINT startSlot, UINT numSamplers, ID3D11SamplerState* const* samplers);
  void PSSetShader(ID3D11PixelShader* shader, ID3D11ClassInstance* const* instances, UINT numInstances);
  void PSSetConstantBuffers(UINT startSlot, UINT numBuffers, ID3D11Buffer* const* buffers);
  void PSSetShaderResources(UINT startSlot, UINT numViews, ID3D11ShaderResourceView* const* views);
  void PSSetSamplers(UINT startSlot, UINT numSamplers, ID3D11SamplerState* const* samplers);

  void RSSetState(ID3D11RasterizerState* state);
  void RSSetViewports(UINT numViewports, const D3D11_VIEWPORT* viewports);
  // With `viewports` null: the bound count into *numViewports; otherwise up
  // to *numViewports of them, the count copied written back.
  void RSGetViewports(UINT* numViewports, D3D11_VIEWPORT* viewports);
  void RSSetScissorRects(UINT numRects, const D3D11_RECT* rects);

  void OMSetRenderTargets(UINT numViews, ID3D11RenderTargetView* const* views, ID3D11DepthStencilView* depthView);
  void OMSetBlendState(ID3D11BlendState* state, const FLOAT blendFactor[4], UINT sampleMask);
  void OMSetDepthStencilState(ID3D11DepthStencilState* state, UINT stencilRef);

  void ClearRenderTargetView(ID3D11RenderTargetView* view, const FLOAT color[4]);
  void ClearDepthStencilView(ID3D11DepthStencilView* view, UINT clearFlags, FLOAT depth, UINT8 stencil);

  void Draw(UINT vertexCount, UINT startVertex);
  void DrawIndexed(UINT indexCount, UINT startIndex, INT baseVertex);
  void DrawInstanced(UINT vertexCountPerInstance, UINT instanceCount, UINT startVertex, UINT startInstance);
  void DrawIndexedInstanced(UINT indexCountPerInstance, UINT instanceCount, UINT startIndex, INT baseVertex,
                            UINT startInstance);

  // Dynamic buffers: WRITE_DISCARD (and WRITE_NO_OVERWRITE on vertex and index
  // buffers). Staging textures and buffers: READ, WRITE, READ_WRITE; READ
  // waits for an earlier CopyResource into the staging resource.
  HRESULT Map(ID3D11Resource* resource, UINT subresource, D3D11_MAP mapType, UINT mapFlags,
              D3D11_MAPPED_SUBRESOURCE* mapped);
  void Unmap(ID3D11Resource* resource, UINT subresource);
  void CopyResource(ID3D11Resource* destination, ID3D11Resource* source);
  void UpdateSubresource(ID3D11Resource* destination, UINT subresource, const D3D11_BOX* box, const void* data,
                         UINT rowPitch, UINT depthPitch);
  void GenerateMips(ID3D11ShaderResourceView* view);

  // Unbinds everything and restores the defaults of a new context.
  void ClearState();
  void Flush();

 protected:
  using ID3D11DeviceChild::ID3D11DeviceChild;
};

class ID3D11Device : public IUnknown {
 public:
  HRESULT CreateBuffer(const D3D11_BUFFER_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData,
                       ID3D11Buffer** buffer);
  HRESULT CreateTexture2D(const D3D11_TEXTURE2D_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData,
                          ID3D11Texture2D** texture);
  HRESULT CreateShaderResourceView(ID3D11Resource* resource, const D3D11_SHADER_RESOURCE_VIEW_DESC* desc,
                                   ID3D11ShaderResourceView** view);
  HRESULT CreateRenderTargetView(ID3D11Resource* resource, const D3D11_RENDER_TARGET_VIEW_DESC* desc,
                                 ID3D11RenderTargetView** view);
  HRESULT CreateDepthStencilView(ID3D11Resource* resource, const D3D11_DEPTH_STENCIL_VIEW_DESC* desc,
                                 ID3D11DepthStencilView** view);
  // Bytecode is a compiled shader blob (platform/d3d11/ShaderCode.h).
  HRESULT CreateInputLayout(const D3D11_INPUT_ELEMENT_DESC* elements, UINT numElements, const void* bytecode,
                            SIZE_T bytecodeLength, ID3D11InputLayout** layout);
  HRESULT CreateVertexShader(const void* bytecode, SIZE_T bytecodeLength, ID3D11ClassLinkage* linkage,
                             ID3D11VertexShader** shader);
  HRESULT CreateGeometryShader(const void* bytecode, SIZE_T bytecodeLength, ID3D11ClassLinkage* linkage,
                               ID3D11GeometryShader** shader);
  HRESULT CreatePixelShader(const void* bytecode, SIZE_T bytecodeLength, ID3D11ClassLinkage* linkage,
                            ID3D11PixelShader** shader);
  HRESULT CreateBlendState(const D3D11_BLEND_DESC* desc, ID3D11BlendState** state);
  HRESULT CreateDepthStencilState(const D3D11_DEPTH_STENCIL_DESC* desc, ID3D11DepthStencilState** state);
  HRESULT CreateRasterizerState(const D3D11_RASTERIZER_DESC* desc, ID3D11RasterizerState** state);
  HRESULT CreateSamplerState(const D3D11_SAMPLER_DESC* desc, ID3D11SamplerState** state);
  void GetImmediateContext(ID3D11DeviceContext** context);
  D3D_FEATURE_LEVEL GetFeatureLevel();

 protected:
  using IUnknown::IUnknown;
};

// Feature level 11_0 only, hardware (or unknown with an adapter) driver type
// only; fails with E_FAIL (one log line) when no OpenGL 4.5 core context can be
// made. The device's context is made on the SDL window behind the swap chain's
// OutputWindow, or headless.
HRESULT D3D11CreateDevice(IDXGIAdapter* adapter, D3D_DRIVER_TYPE driverType, HMODULE software, UINT flags,
                          const D3D_FEATURE_LEVEL* featureLevels, UINT numFeatureLevels, UINT sdkVersion,
                          ID3D11Device** device, D3D_FEATURE_LEVEL* featureLevel, ID3D11DeviceContext** context);
HRESULT D3D11CreateDeviceAndSwapChain(IDXGIAdapter* adapter, D3D_DRIVER_TYPE driverType, HMODULE software,
                                      UINT flags, const D3D_FEATURE_LEVEL* featureLevels, UINT numFeatureLevels,
                                      UINT sdkVersion, const DXGI_SWAP_CHAIN_DESC* swapChainDesc,
                                      IDXGISwapChain** swapChain, ID3D11Device** device,
                                      D3D_FEATURE_LEVEL* featureLevel, ID3D11DeviceContext** context);
