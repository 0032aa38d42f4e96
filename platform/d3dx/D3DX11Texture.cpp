#include "platform/d3dx/D3DX11Texture.h"

#include <cstdio>
#include <vector>

#include "platform/d3dx/PicturePrefetch.h"
#include "platform/win32/StandInLog.h"
#include "platform/win32/Utf8.h"

namespace {

bool IsDefault(UINT v) { return v == D3DX11_DEFAULT; }
bool IsDefaultOrFromFile(UINT v) { return v == D3DX11_DEFAULT || v == D3DX11_FROM_FILE; }

// What the load information asks for, once checked.
struct LoadRequest {
  bool wantCube = false;
  UINT mipLevels = 0;  // 0: as the picture has them
};

constexpr const char* kLayer = "d3dx";

HRESULT Unsupported(const char* call, const char* what) {
  return platform::LogRefusal(kLayer, E_NOTIMPL, call, "%s is not supported", what);
}

HRESULT ReadLoadInfo(const char* call, const D3DX11_IMAGE_LOAD_INFO* info, LoadRequest& request) {
  if (info == nullptr) return S_OK;
  if (!IsDefaultOrFromFile(info->Width) || !IsDefaultOrFromFile(info->Height) || !IsDefaultOrFromFile(info->Depth))
    return Unsupported(call, "resizing on load");
  if (!IsDefault(info->FirstMipLevel) && info->FirstMipLevel != 0) return Unsupported(call, "FirstMipLevel");
  if (!IsDefault(static_cast<UINT>(info->Usage)) && info->Usage != D3D11_USAGE_DEFAULT)
    return Unsupported(call, "a usage other than default");
  if (!IsDefault(info->BindFlags) && info->BindFlags != D3D11_BIND_SHADER_RESOURCE)
    return Unsupported(call, "bind flags other than shader resource");
  if (!IsDefault(info->CpuAccessFlags) && info->CpuAccessFlags != 0) return Unsupported(call, "CPU access");
  if (!IsDefault(info->Filter) || !IsDefault(info->MipFilter)) return Unsupported(call, "a filter choice");
  if (info->pSrcInfo != nullptr) return Unsupported(call, "source information output");
  const UINT format = static_cast<UINT>(info->Format);
  if (!IsDefaultOrFromFile(format) && info->Format != DXGI_FORMAT_R8G8B8A8_UNORM)
    return Unsupported(call, "a format other than R8G8B8A8_UNORM");
  if (!IsDefault(info->MiscFlags)) {
    if ((info->MiscFlags & ~static_cast<UINT>(D3D11_RESOURCE_MISC_TEXTURECUBE)) != 0)
      return Unsupported(call, "misc flags other than TEXTURECUBE");
    request.wantCube = (info->MiscFlags & D3D11_RESOURCE_MISC_TEXTURECUBE) != 0;
  }
  if (!IsDefaultOrFromFile(info->MipLevels)) request.mipLevels = info->MipLevels;
  return S_OK;
}

// Decodes the file and creates the texture with every level as initial data.
HRESULT CreateTextureFromPicture(const char* call, ID3D11Device* device, LPCWSTR file,
                                 const D3DX11_IMAGE_LOAD_INFO* info, ID3D11Texture2D** texture, bool& cube) {
  *texture = nullptr;
  if (device == nullptr || file == nullptr) return E_INVALIDARG;
  LoadRequest request;
  const HRESULT hr = ReadLoadInfo(call, info, request);
  if (FAILED(hr)) return hr;

  dds::DdsImage image;
  std::string error;
  if (!d3dx::LoadPictureFilePrefetched(file, image, &error)) {
    // The caller may go on without the picture; this line says which and why.
    return platform::LogRefusal(kLayer, E_FAIL, call, "%s: %s", platform::Utf8FromWide(file).c_str(), error.c_str());
  }
  if (request.wantCube && !image.cube) return E_FAIL;
  UINT mips = image.mipLevels;
  if (request.mipLevels != 0) {
    if (request.mipLevels > image.mipLevels) return E_FAIL;
    mips = request.mipLevels;
  }

  D3D11_TEXTURE2D_DESC desc = {};
  desc.Width = image.width;
  desc.Height = image.height;
  desc.MipLevels = mips;
  desc.ArraySize = image.faceCount;
  desc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
  desc.SampleDesc.Count = 1;
  desc.SampleDesc.Quality = 0;
  desc.Usage = D3D11_USAGE_DEFAULT;
  desc.BindFlags = D3D11_BIND_SHADER_RESOURCE;
  desc.CPUAccessFlags = 0;
  desc.MiscFlags = image.cube ? static_cast<UINT>(D3D11_RESOURCE_MISC_TEXTURECUBE) : 0u;

  // Subresource f * mips + m is level m of face f, as Direct3D numbers them.
  std::vector<D3D11_SUBRESOURCE_DATA> data;
  data.reserve(static_cast<std::size_t>(image.faceCount) * mips);
  for (UINT f = 0; f < image.faceCount; ++f)
    for (UINT m = 0; m < mips; ++m) {
      const dds::DdsLevel& level = image.Level(f, m);
      data.push_back({level.rgba.data(), level.width * 4, level.width * level.height * 4});
    }
  cube = image.cube;
  const HRESULT created = device->CreateTexture2D(&desc, data.data(), texture);
  if (FAILED(created))
    platform::LogRefusal(kLayer, created, call, "%s: its texture could not be created",
                         platform::Utf8FromWide(file).c_str());
  return created;
}

}  // namespace

HRESULT D3DX11CreateShaderResourceViewFromFileW(ID3D11Device* pDevice, LPCWSTR pSrcFile,
                                                D3DX11_IMAGE_LOAD_INFO* pLoadInfo, ID3DX11ThreadPump* pPump,
                                                ID3D11ShaderResourceView** ppShaderResourceView, HRESULT* pHResult) {
  auto finish = [pHResult](HRESULT hr) {
    if (pHResult != nullptr) *pHResult = hr;
    return hr;
  };
  if (ppShaderResourceView == nullptr) return finish(E_INVALIDARG);
  *ppShaderResourceView = nullptr;
  if (pPump != nullptr) return finish(Unsupported("D3DX11CreateShaderResourceViewFromFileW", "a thread pump"));

  ID3D11Texture2D* texture = nullptr;
  bool cube = false;
  HRESULT hr =
      CreateTextureFromPicture("D3DX11CreateShaderResourceViewFromFileW", pDevice, pSrcFile, pLoadInfo, &texture, cube);
  if (FAILED(hr)) return finish(hr);
  D3D11_TEXTURE2D_DESC desc = {};
  texture->GetDesc(&desc);
  D3D11_SHADER_RESOURCE_VIEW_DESC view = {};
  view.Format = desc.Format;
  if (cube) {
    view.ViewDimension = D3D11_SRV_DIMENSION_TEXTURECUBE;
    view.TextureCube.MostDetailedMip = 0;
    view.TextureCube.MipLevels = desc.MipLevels;
  } else {
    view.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2D;
    view.Texture2D.MostDetailedMip = 0;
    view.Texture2D.MipLevels = desc.MipLevels;
  }
  hr = pDevice->CreateShaderResourceView(texture, &view, ppShaderResourceView);
  texture->Release();  // the view keeps the texture alive
  if (FAILED(hr))
    platform::LogRefusal(kLayer, hr, "D3DX11CreateShaderResourceViewFromFileW",
                         "%s: its texture view could not be created",
                         platform::Utf8FromWide(pSrcFile).c_str());
  return finish(hr);
}

HRESULT D3DX11CreateTextureFromFileW(ID3D11Device* pDevice, LPCWSTR pSrcFile, D3DX11_IMAGE_LOAD_INFO* pLoadInfo,
                                     ID3DX11ThreadPump* pPump, ID3D11Resource** ppTexture, HRESULT* pHResult) {
  auto finish = [pHResult](HRESULT hr) {
    if (pHResult != nullptr) *pHResult = hr;
    return hr;
  };
  if (ppTexture == nullptr) return finish(E_INVALIDARG);
  *ppTexture = nullptr;
  if (pPump != nullptr) return finish(Unsupported("D3DX11CreateTextureFromFileW", "a thread pump"));
  ID3D11Texture2D* texture = nullptr;
  bool cube = false;
  const HRESULT hr =
      CreateTextureFromPicture("D3DX11CreateTextureFromFileW", pDevice, pSrcFile, pLoadInfo, &texture, cube);
  if (SUCCEEDED(hr)) *ppTexture = texture;
  return finish(hr);
}
