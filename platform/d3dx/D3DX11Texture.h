// D3DX11 picture loading: textures and shader-resource views from picture
// files, made through the device's public CreateTexture2D and
// CreateShaderResourceView with initial data for every level.
//
// - JPEG, PNG, BMP, TGA: R8G8B8A8_UNORM with a full mip chain (box filter), as
//   D3DX builds by default.
// - DDS (2D or cube; RGBA8, BGRA8, BC1-3): decoded to R8G8B8A8_UNORM with the
//   file's own levels. A cube file always makes a cube texture (six array
//   slices, D3D11_RESOURCE_MISC_TEXTURECUBE) and, for the view call, a cube view.
// Names go through the data path rule; a missing, refused, corrupt, truncated
// or absurdly large file fails the call with E_FAIL,
// never crashes it, and allocates no more than the decoded picture.
//
// D3DX11_IMAGE_LOAD_INFO: every member may be D3DX11_DEFAULT (or
// D3DX11_FROM_FILE where D3DX allows it); MiscFlags may also be
// D3D11_RESOURCE_MISC_TEXTURECUBE (the file must then be a cube map), MipLevels
// a count up to the file's chain, Format R8G8B8A8_UNORM. Anything else is not
// supported: E_NOTIMPL with one line on standard error.
#pragma once

#include "platform/d3d11/D3D11.h"
#include "platform/d3dx/D3DX11Compile.h"

constexpr UINT D3DX11_DEFAULT = 0xFFFFFFFFu;
constexpr UINT D3DX11_FROM_FILE = 0xFFFFFFFDu;
constexpr DXGI_FORMAT DXGI_FORMAT_FROM_FILE = static_cast<DXGI_FORMAT>(0xFFFFFFFDu);

enum D3DX11_IMAGE_FILE_FORMAT : unsigned int {
  D3DX11_IFF_BMP = 0,
  D3DX11_IFF_JPG = 1,
  D3DX11_IFF_PNG = 3,
  D3DX11_IFF_DDS = 4,
  D3DX11_IFF_TGA = 5,
};

struct D3DX11_IMAGE_INFO {
  UINT Width;
  UINT Height;
  UINT Depth;
  UINT ArraySize;
  UINT MipLevels;
  UINT MiscFlags;
  DXGI_FORMAT Format;
  D3D11_RESOURCE_DIMENSION ResourceDimension;
  D3DX11_IMAGE_FILE_FORMAT ImageFileFormat;
};

struct D3DX11_IMAGE_LOAD_INFO {
  UINT Width = D3DX11_DEFAULT;
  UINT Height = D3DX11_DEFAULT;
  UINT Depth = D3DX11_DEFAULT;
  UINT FirstMipLevel = D3DX11_DEFAULT;
  UINT MipLevels = D3DX11_DEFAULT;
  D3D11_USAGE Usage = static_cast<D3D11_USAGE>(D3DX11_DEFAULT);
  UINT BindFlags = D3DX11_DEFAULT;
  UINT CpuAccessFlags = D3DX11_DEFAULT;
  UINT MiscFlags = D3DX11_DEFAULT;
  DXGI_FORMAT Format = static_cast<DXGI_FORMAT>(D3DX11_DEFAULT);
  UINT Filter = D3DX11_DEFAULT;
  UINT MipFilter = D3DX11_DEFAULT;
  D3DX11_IMAGE_INFO* pSrcInfo = nullptr;  // must stay null: source info is not reported
};

HRESULT D3DX11CreateShaderResourceViewFromFileW(ID3D11Device* pDevice, LPCWSTR pSrcFile,
                                                D3DX11_IMAGE_LOAD_INFO* pLoadInfo, ID3DX11ThreadPump* pPump,
                                                ID3D11ShaderResourceView** ppShaderResourceView, HRESULT* pHResult);

HRESULT D3DX11CreateTextureFromFileW(ID3D11Device* pDevice, LPCWSTR pSrcFile, D3DX11_IMAGE_LOAD_INFO* pLoadInfo,
                                     ID3DX11ThreadPump* pPump, ID3D11Resource** ppTexture, HRESULT* pHResult);
