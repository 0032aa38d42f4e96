/*
 * Copies the back buffer into a staging texture the CPU can read and unpacks it to RGB.
 * ReadBackBuffer copies and maps in one call; BackBufferRing spreads the two over successive Push
 * calls, so a picture comes back one call late and Drain has to follow the last Push. Both get the
 * texture description from BackBufferStaging and the pixels from MapToRgb.
 */
#include "tools/capture/BackBufferReader.h"

#include <cstring>

#include "gfx/ReleaseAndClear.h"

bool BackBufferStaging(IDXGISwapChain* swapChain, ID3D11Texture2D*& backBuffer, D3D11_TEXTURE2D_DESC& desc) {
  if (FAILED(swapChain->GetBuffer(0, IID_ID3D11Texture2D, reinterpret_cast<void**>(&backBuffer)))) return false;
  backBuffer->GetDesc(&desc);
  // The reference is already held here, so callers release backBuffer after a false return too.
  if (desc.Format != DXGI_FORMAT_R8G8B8A8_UNORM) return false;
  // A staging texture may carry no bind flags, and Map needs the read access. Size and format stay
  // those of the back buffer, as CopyResource requires.
  desc.Usage = D3D11_USAGE_STAGING;
  desc.BindFlags = 0;
  desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
  desc.MiscFlags = 0;
  return true;
}

namespace {

bool MapToRgb(ID3D11DeviceContext* context, ID3D11Texture2D* staging, RgbImage& image) {
  D3D11_TEXTURE2D_DESC desc{};
  staging->GetDesc(&desc);
  D3D11_MAPPED_SUBRESOURCE mapped{};
  if (FAILED(context->Map(staging, 0, D3D11_MAP_READ, 0, &mapped))) return false;
  image.width = static_cast<int>(desc.Width);
  image.height = static_cast<int>(desc.Height);
  image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
  const auto* rows = static_cast<const std::uint8_t*>(mapped.pData);
  for (int y = 0; y < image.height; ++y) {
    // RowPitch may be larger than width * 4, so the source steps by the pitch while the output
    // rows have no padding.
    const std::uint8_t* src = rows + static_cast<size_t>(y) * mapped.RowPitch;
    std::uint8_t* dst = image.rgb.data() + static_cast<size_t>(y) * image.width * 3;
    for (int x = 0; x < image.width; ++x) {
      // The back buffer's alpha is not part of the picture.
      std::memcpy(dst + x * 3, src + x * 4, 3);
    }
  }
  context->Unmap(staging, 0);
  return true;
}

}  // namespace

bool ReadBackBuffer(IDXGISwapChain* swapChain, ID3D11Device* device, ID3D11DeviceContext* context,
                    RgbImage& image) {
  image = RgbImage{};
  ID3D11Texture2D* backBuffer = nullptr;
  ID3D11Texture2D* staging = nullptr;
  D3D11_TEXTURE2D_DESC desc{};
  bool ok = BackBufferStaging(swapChain, backBuffer, desc) &&
            SUCCEEDED(device->CreateTexture2D(&desc, nullptr, &staging));
  if (ok) {
    context->CopyResource(staging, backBuffer);
    ok = MapToRgb(context, staging, image);
  }
  if (!ok) image = RgbImage{};
  ReleaseAndClear(staging);
  ReleaseAndClear(backBuffer);
  return ok;
}

BackBufferRing::BackBufferRing(IDXGISwapChain* swapChain, ID3D11Device* device, ID3D11DeviceContext* context)
    : context_(context) {
  D3D11_TEXTURE2D_DESC desc{};
  if (!BackBufferStaging(swapChain, backBuffer_, desc)) return;
  for (ID3D11Texture2D*& slot : staging_)
    if (FAILED(device->CreateTexture2D(&desc, nullptr, &slot))) slot = nullptr;
}

BackBufferRing::~BackBufferRing() {
  for (ID3D11Texture2D*& slot : staging_) ReleaseAndClear(slot);
  ReleaseAndClear(backBuffer_);
}

bool BackBufferRing::Collect(RgbImage& image) {
  pending_ = false;
  image = RgbImage{};
  return MapToRgb(context_, staging_[next_], image);
}

bool BackBufferRing::Push(RgbImage& image, bool& ready) {
  ready = false;
  if (backBuffer_ == nullptr || staging_[0] == nullptr || staging_[1] == nullptr) return false;
  // The first Push copies into slot 0 and turns next_ to 1; the second copies into slot 1 and
  // turns it back to 0, the older copy, which Collect then maps.
  context_->CopyResource(staging_[next_], backBuffer_);
  next_ ^= 1;
  if (!pending_) {
    pending_ = true;
    return true;
  }
  // The slot copied by the Push before; the one just started stays pending.
  ready = Collect(image);
  pending_ = true;
  return ready;
}

bool BackBufferRing::Drain(RgbImage& image, bool& ready) {
  ready = false;
  if (!pending_) return true;
  // After a Push next_ points away from the pending copy, so it is flipped for Collect and then
  // restored.
  next_ ^= 1;
  ready = Collect(image);
  next_ ^= 1;
  return ready;
}
