// libFuzzer target for picture decoding as the texture loader runs it: DDS by
// its magic, everything else through stb_image (compiled here, so that the
// fuzzer's checks cover it too), then the mip chain. Any bytes must give a
// clean result within the size limits.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/d3dx/PictureDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  dds::DdsImage image;
  std::string error;
  if (!d3dx::DecodePicture(data, size, image, &error)) {
    if (error.empty() || !image.levels.empty()) std::abort();
    return 0;
  }
  if (image.width == 0 || image.height == 0 || image.mipLevels == 0) std::abort();
  if (image.levels.size() != static_cast<std::size_t>(image.faceCount) * image.mipLevels) std::abort();
  for (const dds::DdsLevel& level : image.levels)
    if (level.rgba.size() != static_cast<std::size_t>(level.width) * level.height * 4) std::abort();
  return 0;
}
