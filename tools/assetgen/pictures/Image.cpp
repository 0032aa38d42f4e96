/*
 * Lays one premultiplied picture over another in place, with the bottom picture's size setting the
 * loop bounds.
 */
#include "tools/assetgen/pictures/Image.h"

namespace assetgen::pictures {

void Composite(Image& bottom, const Image& top) {
  for (int y = 0; y < bottom.height(); ++y) {
    Rgba* d = bottom.row(y);
    const Rgba* s = top.row(y);
    for (int x = 0; x < bottom.width(); ++x) d[x] = Over(s[x], d[x]);
  }
}

}  // namespace assetgen::pictures
