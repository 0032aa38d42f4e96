// A surface as a colour picture and a height field, and the files made from it:
// the colour map, its normal map and its height map.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/pictures/Picture.h"

namespace assetgen::pictures {

// Normal map of a tileable height field (heights in [0, 1], white high). The
// slope is measured per texel and multiplied by `strength`; see TextureNames.h
// for the encoding.
Image NormalsFromHeight(const Field& height, float strength);
// The height field as a grey picture.
Image GreyFromField(const Field& field);

// Colour (JPEG), normal (PNG) and height (PNG) files of one surface.
std::vector<PictureFile> SurfaceFiles(const std::string& colorName, const std::string& normalName,
                                      const std::string& heightName, Image color, const Field& height,
                                      float strength);

}  // namespace assetgen::pictures
