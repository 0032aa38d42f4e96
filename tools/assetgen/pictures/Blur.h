// Gaussian-like blur by three box passes per axis, for glows and soft masks.
#pragma once

#include "tools/assetgen/pictures/Image.h"

namespace assetgen::pictures {

enum class Edge { Clamp, Wrap };

// `radius` is about the Gaussian's standard deviation, in pixels.
void Blur(Field& field, float radius, Edge edge = Edge::Clamp);
void Blur(Image& image, float radius, Edge edge = Edge::Clamp);

}  // namespace assetgen::pictures
