#include "tools/capture/BackBufferReader.h"

#include <cstring>

#include "gfx/ReleaseAndClear.h"

bool ReadBackBuffer(IDXGISwapChain* swapChain, ID3D11Device* device, ID3D11DeviceContext* context,
                    RgbImage& image) {
  image = RgbImage{};
  ID3D11Texture2D* backBuffer = nullptr;
  if (FAILED(swapChain->GetBuffer(0, IID_ID3D11Texture2D, reinterpret_cast<void**>(&backBuffer)))) return false;

  D3D11_TEXTURE2D_DESC desc{};
  backBuffer->GetDesc(&desc);
  if (desc.Format != DXGI_FORMAT_R8G8B8A8_UNORM) {
    backBuffer->Release();
    return false;
  }
  desc.Usage = D3D11_USAGE_STAGING;
  desc.BindFlags = 0;
  desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
  desc.MiscFlags = 0;
  ID3D11Texture2D* staging = nullptr;
  bool ok = SUCCEEDED(device->CreateTexture2D(&desc, nullptr, &staging));
  if (ok) {
    context->CopyResource(staging, backBuffer);
    D3D11_MAPPED_SUBRESOURCE mapped{};
    ok = SUCCEEDED(context->Map(staging, 0, D3D11_MAP_READ, 0, &mapped));
    if (ok) {
      image.width = static_cast<int>(desc.Width);
      image.height = static_cast<int>(desc.Height);
      image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
      const auto* rows = static_cast<const std::uint8_t*>(mapped.pData);
      for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* src = rows + static_cast<size_t>(y) * mapped.RowPitch;
        std::uint8_t* dst = image.rgb.data() + static_cast<size_t>(y) * image.width * 3;
        for (int x = 0; x < image.width; ++x) {
          // The back buffer's alpha is not part of the picture.
          std::memcpy(dst + x * 3, src + x * 4, 3);
        }
      }
      context->Unmap(staging, 0);
    }
  }
  ReleaseAndClear(staging);
  ReleaseAndClear(backBuffer);
  return ok;
}
