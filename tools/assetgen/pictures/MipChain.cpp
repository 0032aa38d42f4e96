/*
 * Feeds each finished level back in as the source of the next, so the averages build on one
 * another.
 */
#include "tools/assetgen/pictures/MipChain.h"

#include <algorithm>

namespace assetgen::pictures {

std::vector<Image> MipChain(const Image& image) {
  std::vector<Image> levels{image};
  while (levels.back().width() > 1 || levels.back().height() > 1) {
    const Image& src = levels.back();
    int w = std::max(1, src.width() / 2), h = std::max(1, src.height() / 2);
    Image dst(w, h);
    for (int y = 0; y < h; ++y) {
      // A side already at 1 reads its only row twice, so the fixed weight of 0.25 still gives an
      // average.
      int y0 = std::min(2 * y, src.height() - 1), y1 = std::min(2 * y + 1, src.height() - 1);
      for (int x = 0; x < w; ++x) {
        int x0 = std::min(2 * x, src.width() - 1), x1 = std::min(2 * x + 1, src.width() - 1);
        Rgba sum = Plus(Plus(src.at(x0, y0), src.at(x1, y0)), Plus(src.at(x0, y1), src.at(x1, y1)));
        dst.at(x, y) = Scaled(sum, 0.25f);
      }
    }
    // This may reallocate the vector and invalidate src, which is why src is taken afresh on each
    // pass.
    levels.push_back(std::move(dst));
  }
  return levels;
}

}  // namespace assetgen::pictures
