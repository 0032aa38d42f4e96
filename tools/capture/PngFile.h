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

// `image` as an 8-bit RGB PNG in memory. A frame is written once and read
// by tools, so the encoding favours speed (light deflate) over size. False
// for an image with no pixels or a size that does not match.
bool EncodePng(const RgbImage& image, std::vector<std::uint8_t>& png);

// Encodes and writes `image`; false with "<path>: <reason>" in `error` when
// the file could not be written whole (nothing is left at `path` then).
bool WritePng(const std::string& path, const RgbImage& image, std::string& error);
// The same where the caller has its own message (tests writing references).
bool WritePng(const std::string& path, const RgbImage& image);

// Reads any PNG as RGB (alpha dropped). False, with `image` empty, for a
// missing or malformed file.
bool ReadPng(const std::string& path, RgbImage& image);
