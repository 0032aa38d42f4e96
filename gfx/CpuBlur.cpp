/*
 * Takes a float render texture through the CPU filter and back: a GPU copy into a staging texture,
 * a map, BlurRounds writing into texels_, then an upload to the same texture. Initialize must
 * succeed before Run does any work, and a non-null staging_ is the mark of that. ReadRenderTexels
 * takes the same read-back path without the object, through a temporary staging texture of its
 * own.
 */
#include "gfx/CpuBlur.h"

#include <algorithm>
#include <cstring>

#include "gfx/CpuBlurPasses.h"
#include "gfx/ReleaseAndClear.h"
#include "gfx/RenderTexture.h"
#include "gfx/WorkerPool.h"

namespace {

// A CPU-readable copy of `texture`'s shape and format.
ID3D11Texture2D* CreateStaging(ID3D11Device* device, const RenderTexture& texture) {
  D3D11_TEXTURE2D_DESC desc{};
  texture.texture->GetDesc(&desc);
  // Direct3D accepts no bind flags on a staging texture, so those copied from the source are
  // cleared, and the misc flags with them.
  desc.Usage = D3D11_USAGE_STAGING;
  desc.BindFlags = 0;
  desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
  desc.MiscFlags = 0;
  ID3D11Texture2D* staging = nullptr;
  if (FAILED(device->CreateTexture2D(&desc, nullptr, &staging))) return nullptr;
  return staging;
}

}  // namespace

CpuBlur::CpuBlur() = default;

CpuBlur::~CpuBlur() { Shutdown(); }

bool CpuBlur::Initialize(ID3D11Device* device, const RenderTexture& target, int rounds, int workers) {
  // Starting from empty frees an earlier set-up and keeps Run returning false if a check below
  // fails.
  Shutdown();
  if (target.texture == nullptr || target.width <= 0 || target.height <= 0) return false;
  D3D11_TEXTURE2D_DESC desc{};
  target.texture->GetDesc(&desc);
  // The passes work on four floats a texel.
  if (desc.Format != DXGI_FORMAT_R32G32B32A32_FLOAT) return false;
  staging_ = CreateStaging(device, target);
  if (staging_ == nullptr) return false;
  width_ = target.width;
  height_ = target.height;
  texels_.assign(static_cast<size_t>(width_) * height_ * 4, 0.0f);
  // BlurRounds keeps a reference to the pool, so the pool is made first. The clamp turns 0 workers
  // into 1 and 12 into 8.
  pool_ = std::make_unique<WorkerPool>(std::clamp(workers, 1, kMaxBlurRunners));
  rounds_ = std::make_unique<BlurRounds>(width_, height_, rounds, *pool_);
  return true;
}

bool CpuBlur::Run(ID3D11DeviceContext* context, const RenderTexture& target) {
  if (staging_ == nullptr || target.width != width_ || target.height != height_) return false;
  context->CopyResource(staging_, target.texture);
  D3D11_MAPPED_SUBRESOURCE mapped{};
  if (FAILED(context->Map(staging_, 0, D3D11_MAP_READ, 0, &mapped))) return false;
  // The rows pass straight from the mapped copy into the texels.
  rounds_->Run(static_cast<const float*>(mapped.pData), mapped.RowPitch / sizeof(float), texels_.data());
  context->Unmap(staging_, 0);
  context->UpdateSubresource(target.texture, 0, nullptr, texels_.data(),
                             static_cast<UINT>(width_ * 4 * sizeof(float)), 0);
  return true;
}

void CpuBlur::Shutdown() {
  // rounds_ refers to the pool, so it goes first.
  rounds_.reset();
  pool_.reset();
  texels_ = {};
  width_ = height_ = 0;
  ReleaseAndClear(staging_);
}

bool ReadRenderTexels(ID3D11Device* device, ID3D11DeviceContext* context, const RenderTexture& texture,
                      std::vector<float>& texels) {
  texels.clear();
  ID3D11Texture2D* staging = CreateStaging(device, texture);
  if (staging == nullptr) return false;
  context->CopyResource(staging, texture.texture);
  D3D11_MAPPED_SUBRESOURCE mapped{};
  if (FAILED(context->Map(staging, 0, D3D11_MAP_READ, 0, &mapped))) {
    ReleaseAndClear(staging);
    return false;
  }
  const size_t rowFloats = static_cast<size_t>(texture.width) * 4;
  texels.resize(rowFloats * texture.height);
  // Mapped rows may be padded: at width 100 a row holds 1600 bytes, but RowPitch can be larger, so
  // rows are copied one by one.
  for (int y = 0; y < texture.height; ++y)
    std::memcpy(texels.data() + y * rowFloats, static_cast<const char*>(mapped.pData) + y * mapped.RowPitch,
                rowFloats * sizeof(float));
  context->Unmap(staging, 0);
  ReleaseAndClear(staging);
  return true;
}
