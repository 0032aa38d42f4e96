/*
 * Turns files into pixels for the picture tests: stb_image decodes ordinary pictures by path,
 * while DDS files are read whole into memory and handed to dds::ReadDds.
 */
#include "tests/pictures/PictureLoad.h"

#include <stb_image.h>

#include <fstream>
#include <iterator>

namespace picture_tests {

std::string DataPath(const std::string& name) { return "data/" + name; }

// A file that cannot be opened gives an empty vector, just as an empty file does; DecodeDds turns
// both into an error.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool DecodePicture(const std::string& path, Decoded& out, std::string* error) {
  int w = 0, h = 0, n = 0;
  if (!stbi_info(path.c_str(), &w, &h, &n)) {
    if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "unknown";
    return false;
  }
  // Asking for the n that stbi_info found keeps the file's own channels, so the copy below takes w
  // * h * n bytes.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, n);
  if (!data) {
    if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "unknown";
    return false;
  }
  out.width = w;
  out.height = h;
  out.channels = n;
  out.pixels.assign(data, data + size_t(w) * h * n);
  stbi_image_free(data);
  return true;
}

bool DecodeDds(const std::string& path, dds::DdsImage& out, std::string* error) {
  std::vector<uint8_t> bytes = ReadBytes(path);
  if (bytes.empty()) {
    if (error) *error = "missing or empty";
    return false;
  }
  return dds::ReadDds(bytes.data(), bytes.size(), out, error);
}

}  // namespace picture_tests
