/*
 * Measures how far a picture is from a stored PNG and reports through GoogleTest. The environment
 * switch is consulted first, so an update run writes the file without reading it. Otherwise the
 * reference must load and match in size before one pass over the pixels gathers the sums for both
 * limits.
 */
#include "tests/support/ReferenceImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

bool UpdatingReferences() {
  const char* update = std::getenv("TESSARY_UPDATE_REFERENCES");
  // Unset, empty and exactly "0" mean off; other text, even "false", means on.
  return update != nullptr && *update != '\0' && std::strcmp(update, "0") != 0;
}

bool ExpectLikeReference(const RgbImage& image, const std::string& referencePath, const ImageTolerance& tolerance,
                         const std::string& name) {
  if (UpdatingReferences()) {
    EXPECT_TRUE(WritePng(referencePath, image)) << referencePath;
    std::printf("reference %s rewritten\n", referencePath.c_str());
    return true;
  }
  RgbImage reference;
  if (!ReadPng(referencePath, reference)) {
    ADD_FAILURE() << "missing reference " << referencePath << " (TESSARY_UPDATE_REFERENCES=1 writes it)";
    return false;
  }
  // The loop indexes both pictures with the same offsets, so sizes must agree first.
  if (reference.width != image.width || reference.height != image.height) {
    ADD_FAILURE() << name << ": " << image.width << "x" << image.height << ", the reference " << reference.width << "x"
                  << reference.height;
    return false;
  }
  double total = 0.0;
  std::size_t farValues = 0, farPixels = 0;
  const std::size_t pixels = image.rgb.size() / 3;
  for (std::size_t p = 0; p < pixels; ++p) {
    int worst = 0;
    for (std::size_t c = 0; c < 3; ++c) {
      const int d = std::abs(int{image.rgb[3 * p + c]} - int{reference.rgb[3 * p + c]});
      total += d;
      farValues += d > tolerance.farLevels ? 1 : 0;
      worst = std::max(worst, d);
    }
    // With farLevels 8, channel differences 9, 0 and 12 add two far values but one far pixel.
    farPixels += worst > tolerance.farLevels ? 1 : 0;
  }
  // An empty picture counts as 0, since 0/0 would give NaN and fail the limit.
  const double mean = image.rgb.empty() ? 0.0 : total / static_cast<double>(image.rgb.size());
  const double farShare = tolerance.farPixels ? (pixels ? static_cast<double>(farPixels) / pixels : 0.0)
                                              : (image.rgb.empty() ? 0.0 : static_cast<double>(farValues) /
                                                                               static_cast<double>(image.rgb.size()));
  EXPECT_LE(mean, tolerance.meanLevels) << name << ": mean difference per channel (of 255)";
  EXPECT_LE(farShare, tolerance.farShare) << name << ": share of " << (tolerance.farPixels ? "pixels" : "channels")
                                          << " more than " << tolerance.farLevels << " levels off";
  // Also returned when a limit is exceeded; the verdict lies in the recorded failures.
  return false;
}
