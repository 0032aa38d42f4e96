// Reading generated pictures back the way the program does: JPEG and PNG
// through stb_image, DDS through the project's own DDS reader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3dx/DdsReader.h"

namespace picture_tests {

struct Decoded {
  int width = 0, height = 0;
  int channels = 0;  // as stored in the file
  std::vector<uint8_t> pixels;  // `channels` bytes a pixel, rows top first
  uint8_t at(int x, int y, int c) const { return pixels[(size_t(y) * width + x) * channels + c]; }
  float unit(int x, int y, int c) const { return float(at(x, y, c)) / 255.0f; }
};

std::string DataPath(const std::string& name);
std::vector<uint8_t> ReadBytes(const std::string& path);
// Decodes with the file's own channel count; false when stb_image cannot.
bool DecodePicture(const std::string& path, Decoded& out, std::string* error);
bool DecodeDds(const std::string& path, dds::DdsImage& out, std::string* error);

}  // namespace picture_tests
