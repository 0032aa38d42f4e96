// libFuzzer target for the DDS reader: any bytes must give a clean result, and
// a success must describe exactly the levels it decoded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/d3dx/DdsReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  dds::DdsImage image;
  std::string error;
  if (!dds::ReadDds(data, size, image, &error)) {
    if (error.empty() || !image.levels.empty()) std::abort();
    return 0;
  }
  if (image.levels.size() != static_cast<std::size_t>(image.faceCount) * image.mipLevels) std::abort();
  for (const dds::DdsLevel& level : image.levels)
    if (level.rgba.size() != static_cast<std::size_t>(level.width) * level.height * 4) std::abort();
  return 0;
}
