/*
 * Finds how far the non-black part of a picture reaches at each mip level. ReadFootprint copies
 * the texture into a staging texture and maps its levels, MeasureFootprint scans them with
 * NonBlack, and Reach widens the result to what bilinear sampling can touch. From fine to coarse
 * levels a box that holds something never shrinks. A picture that cannot be read falls back to the
 * full footprint, which cuts nothing away.
 */
#include "fx/SpriteFootprint.h"

#include <algorithm>
#include <vector>

#include "gfx/ReleaseAndClear.h"

namespace {

struct TexelBox {
  int left, top, right, bottom;  // inclusive; left > right when empty
  bool Empty() const { return left > right; }
};

// The box starts inside out, left at width and right at -1, so the first non-black texel sets all
// four sides and an all-black level stays empty. Alpha is ignored. Texels at (1, 2) and (3, 2)
// give left 1, right 3, top and bottom 2.
TexelBox NonBlack(const PictureLevel& level) {
  TexelBox box{level.width, level.height, -1, -1};
  for (int y = 0; y < level.height; ++y) {
    const std::uint8_t* row = level.texels + static_cast<std::ptrdiff_t>(y) * level.rowPitch;
    for (int x = 0; x < level.width; ++x) {
      const std::uint8_t* t = row + 4 * x;
      if ((t[0] | t[1] | t[2]) == 0) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

// The coordinates at which a bilinear tap pair of a level `size` texels wide
// can touch texels first..last: the taps floor(u size - 0.5) and the next
// reach them for u in [(first - 0.5) / size, (last + 1.5) / size). One texel
// more on each side covers the sampler's own rounding.
void Reach(int first, int last, int size, float& lo, float& hi) {
  // Texels 3 to 4 of 16 give 1.5 / 16 = 0.09375 and 6.5 / 16 = 0.40625; near an edge the clamp
  // keeps the box inside the picture.
  const float s = static_cast<float>(size);
  lo = std::clamp((static_cast<float>(first) - 1.5f) / s, 0.0f, 1.0f);
  hi = std::clamp((static_cast<float>(last) + 2.5f) / s, 0.0f, 1.0f);
}

}  // namespace

SpriteFootprint FullFootprint() {
  SpriteFootprint f{};
  for (D3DXVECTOR4& box : f.box) box = D3DXVECTOR4(0.0f, 0.0f, 1.0f, 1.0f);
  f.levels.x = static_cast<float>(kFootprintLevels - 1);
  return f;
}

SpriteFootprint MeasureFootprint(const PictureLevel* levels, int count) {
  if (count <= 0 || levels[0].width <= 0 || levels[0].height <= 0) return FullFootprint();
  SpriteFootprint f{};
  const int used = std::min(count, kFootprintLevels);
  bool any = false;
  D3DXVECTOR4 grown(1.0f, 1.0f, 0.0f, 0.0f);  // empty until a level has a non-black texel
  for (int k = 0; k < used; ++k) {
    const TexelBox texels = NonBlack(levels[k]);
    if (!texels.Empty()) {
      D3DXVECTOR4 box;
      Reach(texels.left, texels.right, levels[k].width, box.x, box.z);
      Reach(texels.top, texels.bottom, levels[k].height, box.y, box.w);
      // A coarse level can average faint texels down to black, so its own box may be smaller; the
      // union keeps what the finer levels need.
      grown = any ? D3DXVECTOR4(std::min(grown.x, box.x), std::min(grown.y, box.y), std::max(grown.z, box.z),
                                std::max(grown.w, box.w))
                  : box;
      any = true;
    }
    // An empty box collapses the quad to a point: nothing drawn, nothing lost.
    f.box[k] = any ? grown : D3DXVECTOR4(0.5f, 0.5f, 0.5f, 0.5f);
  }
  for (int k = used; k < kFootprintLevels; ++k) f.box[k] = f.box[used - 1];
  f.levels.x = static_cast<float>(used - 1);
  f.sizes.x = static_cast<float>(levels[0].width);
  f.sizes.y = static_cast<float>(levels[0].height);
  return f;
}

SpriteFootprint ReadFootprint(ID3D11Device* device, ID3D11DeviceContext* context, ID3D11ShaderResourceView* view) {
  if (!view) return FullFootprint();
  ID3D11Resource* resource = nullptr;
  view->GetResource(&resource);
  if (!resource) return FullFootprint();
  D3D11_RESOURCE_DIMENSION dimension = D3D11_RESOURCE_DIMENSION_UNKNOWN;
  resource->GetType(&dimension);
  SpriteFootprint result = FullFootprint();
  if (dimension == D3D11_RESOURCE_DIMENSION_TEXTURE2D) {
    auto* texture = static_cast<ID3D11Texture2D*>(resource);
    D3D11_TEXTURE2D_DESC desc{};
    texture->GetDesc(&desc);
    if (desc.Format == DXGI_FORMAT_R8G8B8A8_UNORM && desc.ArraySize == 1 && desc.MipLevels >= 1 &&
        desc.SampleDesc.Count == 1) {
      // A staging texture allows no bind flags; size, format and mips stay as they are because
      // CopyResource needs them to match.
      desc.Usage = D3D11_USAGE_STAGING;
      desc.BindFlags = 0;
      desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
      desc.MiscFlags = 0;
      ID3D11Texture2D* staging = nullptr;
      if (SUCCEEDED(device->CreateTexture2D(&desc, nullptr, &staging))) {
        context->CopyResource(staging, texture);
        std::vector<std::vector<std::uint8_t>> copies(desc.MipLevels);
        std::vector<PictureLevel> levels;
        bool read = true;
        for (UINT mip = 0; mip < desc.MipLevels && read; ++mip) {
          D3D11_MAPPED_SUBRESOURCE mapped{};
          // Map waits for the copy to finish, a stall that PointSpriteEffect avoids repeating by
          // keeping the result.
          read = SUCCEEDED(context->Map(staging, mip, D3D11_MAP_READ, 0, &mapped));
          if (!read) break;
          // A 256 x 64 picture at mip 7 is 2 x 1: the shift gives height 0, raised to 1.
          const int width = std::max(1, static_cast<int>(desc.Width >> mip));
          const int height = std::max(1, static_cast<int>(desc.Height >> mip));
          const auto* rows = static_cast<const std::uint8_t*>(mapped.pData);
          copies[mip].assign(rows, rows + static_cast<std::size_t>(mapped.RowPitch) * static_cast<std::size_t>(height));
          context->Unmap(staging, mip);
          // The outer vector is sized up front and each copy is filled once, so these data
          // pointers hold until MeasureFootprint has read them.
          levels.push_back({width, height, static_cast<int>(mapped.RowPitch), copies[mip].data()});
        }
        if (read) result = MeasureFootprint(levels.data(), static_cast<int>(levels.size()));
        ReleaseAndClear(staging);
      }
    }
  }
  // Balances the reference GetResource added.
  resource->Release();
  return result;
}
