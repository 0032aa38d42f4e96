// Writes a generated picture to disk in the format its kind says.
#pragma once

#include <string>

#include "tools/assetgen/pictures/Picture.h"

namespace assetgen::pictures {

// Writes `file` as dir/name; false (after a message on standard error) when the
// file cannot be written.
bool WritePicture(const std::string& dir, const PictureFile& file);

}  // namespace assetgen::pictures
