// PNG files of captured frames: written by the capture tool, read back by the
// tests that compare frames with their references.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // rows top to bottom, 3 bytes a pixel
};

// Writes `image` as an 8-bit RGB PNG. False when the file cannot be written.
bool WritePng(const std::string& path, const RgbImage& image);

// Reads any PNG as RGB (alpha dropped). False, with `image` empty, for a
// missing or malformed file.
bool ReadPng(const std::string& path, RgbImage& image);
