// Gaussian-like blur by three box passes per axis, for glows and soft masks.
#pragma once

#include "tools/assetgen/pictures/Image.h"

namespace assetgen::pictures {

// `radius` is about the Gaussian's standard deviation, in pixels; outside the
// picture the edge pixels repeat.
void Blur(Field& field, float radius);
void Blur(Image& image, float radius);

}  // namespace assetgen::pictures
