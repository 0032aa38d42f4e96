// The review spectrogram: a picture of the right size, with the sound where
// it was and the sync times marked; a bad path is an error, not a crash.
#include <cairo/cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "tools/assetgen/music/Spectrogram.h"

namespace music_test {
namespace {

TEST(Spectrogram, ShowsATonesBandAndMarksSyncTimes) {
  // Four seconds: a 1 kHz tone in the second half only.
  music::StereoBuffer pcm(4 * music::kSampleRate);
  for (size_t n = pcm.Frames() / 2; n < pcm.Frames(); ++n)
    pcm.left[n] = pcm.right[n] = 0.5f * static_cast<float>(std::sin(2.0 * music::kPi * 1000.0 * n / music::kSampleRate));
  std::string path = (std::filesystem::temp_directory_path() / "music_spectrogram_test.png").string();
  std::string error;
  ASSERT_TRUE(music::WriteSpectrogram(pcm, path, error, 0.0, 100)) << error;

  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), 400);
  const unsigned char* data = cairo_image_surface_get_data(png);
  int stride = cairo_image_surface_get_stride(png);
  int height = cairo_image_surface_get_height(png);
  auto brightness = [&](int x, int y) {
    const unsigned char* p = data + y * stride + 4 * x;
    return p[0] + p[1] + p[2];
  };
  // The brightest row in the tone's half, and how that row looks in the silent half.
  int bestRow = 0, best = -1;
  for (int y = 0; y < height; ++y)
    if (brightness(300, y) > best) {
      best = brightness(300, y);
      bestRow = y;
    }
  EXPECT_GT(best, 300);
  EXPECT_LT(brightness(100, bestRow), best / 4);
  // The sync time at 1745 ms is a cyan line through the plot (x = 174).
  int cyanRows = 0;
  for (int y = 0; y < height; ++y) {
    const unsigned char* p = data + y * stride + 4 * 174;
    if (p[0] > 150 && p[1] > 150 && p[2] < 150) ++cyanRows;  // BGRA: blue and green high, red low
  }
  EXPECT_GT(cyanRows, height / 2);
  cairo_surface_destroy(png);
  std::remove(path.c_str());
}

TEST(Spectrogram, AnUnwritablePathIsReported) {
  music::StereoBuffer pcm(music::kSampleRate);
  std::string error;
  EXPECT_FALSE(music::WriteSpectrogram(pcm, "/nonexistent-folder/x.png", error));
  EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
}

}  // namespace
}  // namespace music_test
