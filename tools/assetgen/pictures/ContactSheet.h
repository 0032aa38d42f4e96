// One PNG that shows every generated picture, scaled down, with its name: for
// reviewing the content at a glance. Pictures with alpha are shown over a
// slate background so that their transparency reads; cube maps as an unfolded
// cross.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/pictures/Picture.h"

namespace assetgen::pictures {

bool WriteContactSheet(const std::string& path, const std::vector<PictureFile>& files);

}  // namespace assetgen::pictures
