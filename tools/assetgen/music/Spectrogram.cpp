/*
 * Turns a stretch of audio into an annotated PNG: one Fourier transform per pixel column, coloured
 * by level on a log-frequency scale, with the show's marks drawn on top. The spectrum is written
 * straight into the cairo surface's memory, so that stage must end before any cairo drawing
 * starts. Audio columns count from the buffer's first frame, while bands, lines and time labels
 * are placed by show time through `startMs`; the two agree only if the caller passes the right
 * start.
 */
#include "tools/assetgen/music/Spectrogram.h"

#include <cairo/cairo.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <vector>

#include "tools/assetgen/music/Fft.h"
#include "tools/assetgen/music/SyncTable.h"

namespace music {
namespace {

constexpr int kPlotHeight = 560;
constexpr int kTop = 56;      // strip for the sync labels
constexpr int kBottom = 28;   // strip for the time axis
// The spectrum rows and the frequency labels both derive from this range, so a change here moves
// them together.
constexpr double kLowHz = 30.0, kHighHz = 20000.0;
constexpr double kFloorDb = -96.0, kTopDb = -12.0;

// Black, deep red, orange, pale yellow: reads like the show's palette.
void Colour(double x, unsigned char& r, unsigned char& g, unsigned char& b) {
  x = std::clamp(x, 0.0, 1.0);
  // Red saturates at x = 0.625, green enters near 0.32 and blue's main term at 0.64, so rising
  // level passes through the hues in that order.
  r = static_cast<unsigned char>(255.0 * std::min(1.0, 1.6 * x));
  g = static_cast<unsigned char>(255.0 * std::clamp(1.7 * x - 0.55, 0.0, 1.0));
  b = static_cast<unsigned char>(255.0 * std::clamp(2.5 * x - 1.6, 0.0, 1.0) * 0.9 + 40.0 * (1.0 - x) * x);
}

}  // namespace

bool WriteSpectrogram(const StereoBuffer& pcm, const std::string& path, std::string& error, double startMs,
                      int pixelsPerSecond) {
  const double seconds = static_cast<double>(pcm.Frames()) / kSampleRate;
  const int width = static_cast<int>(std::ceil(seconds * pixelsPerSecond));
  const int height = kTop + kPlotHeight + kBottom;
  std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), cairo_surface_destroy);
  // Cairo reports failure through the surface's status, not a null pointer, so this check must
  // precede any use of the pixels.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    error = "cairo could not create the picture";
    return false;
  }

  // Spectrum columns: a Hann-windowed FFT centred on each column, shorter
  // for a zoomed excerpt so its beats stay apart.
  const size_t size = pixelsPerSecond >= 100 ? 1024 : 4096;
  std::vector<double> window(size);
  for (size_t i = 0; i < size; ++i) window[i] = 0.5 - 0.5 * std::cos(2.0 * kPi * i / (size - 1));
  // The Hann window sums to about size / 2 and a sine splits between two mirrored bins, so its
  // peak is size / 4: 1024 for 4096 points, which this factor of 1/1024 brings to 1.
  const double norm = 2.0 / (size * 0.5);  // a full-scale sine reads 0 dB
  cairo_surface_flush(surface.get());
  unsigned char* pixels = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  std::fill(pixels, pixels + static_cast<size_t>(stride) * height, 0);
  std::vector<std::complex<double>> bins(size);
  for (int x = 0; x < width; ++x) {
    // At 20 pixels a second a column spans 2205 frames, and column 0 is centred on frame 1102.
    long centre = static_cast<long>((x + 0.5) * kSampleRate / pixelsPerSecond);
    for (size_t i = 0; i < size; ++i) {
      long n = centre - static_cast<long>(size / 2) + static_cast<long>(i);
      double v = 0.0;
      // Frames outside the buffer count as silence, so the edge columns need no special case. The
      // sides are averaged, so sound in opposite phase cancels out of the picture.
      if (n >= 0 && n < static_cast<long>(pcm.Frames())) v = 0.5 * (pcm.left[n] + pcm.right[n]);
      bins[i] = v * window[i];
    }
    Fft(bins);
    for (int y = 0; y < kPlotHeight; ++y) {
      // Log frequency: low at the bottom; each row takes the loudest bin it covers.
      double f0 = kLowHz * std::pow(kHighHz / kLowHz, static_cast<double>(kPlotHeight - 1 - y) / kPlotHeight);
      double f1 = kLowHz * std::pow(kHighHz / kLowHz, static_cast<double>(kPlotHeight - y) / kPlotHeight);
      size_t b0 = static_cast<size_t>(f0 * size / kSampleRate);
      // At least one bin per row: with 4096 points the 30 Hz row starts and ends in bin 2 and
      // would otherwise be empty, while the top row covers about 20 bins.
      size_t b1 = std::max(b0 + 1, static_cast<size_t>(f1 * size / kSampleRate));
      double peak = 0.0;
      for (size_t b = b0; b < b1 && b < size / 2; ++b) peak = std::max(peak, std::abs(bins[b]) * norm);
      // The lower bound keeps the logarithm finite for silence, at -180 dB, far below the black
      // level.
      double db = 20.0 * std::log10(std::max(peak, 1e-9));
      unsigned char* p = pixels + static_cast<size_t>(kTop + y) * stride + 4 * x;
      // RGB24 pixels are 32-bit words, stored blue, green, red on a little-endian machine, hence
      // the reversed indices. A level of -54 dB maps to 0.5.
      Colour((db - kFloorDb) / (kTopDb - kFloorDb), p[2], p[1], p[0]);
    }
  }
  // Cairo must be told that its memory changed behind its back before it draws over it.
  cairo_surface_mark_dirty(surface.get());

  std::unique_ptr<cairo_t, void (*)(cairo_t*)> cr(cairo_create(surface.get()), cairo_destroy);
  cairo_t* c = cr.get();
  auto X = [&](double ms) { return (ms - startMs) / 1000.0 * pixelsPerSecond; };
  // Ramps as translucent bands, sync times as cyan lines with labels.
  for (const auto& [from, to] : RampsMs()) {
    cairo_set_source_rgba(c, 0.3, 0.6, 1.0, 0.22);
    cairo_rectangle(c, X(from), kTop, X(to) - X(from), kPlotHeight);
    cairo_fill(c);
  }
  cairo_select_font_face(c, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(c, 11.0);
  for (int64_t ms : SyncTimesMs()) {
    // The half pixel centres the one-pixel line on a pixel column; on a whole coordinate it would
    // blur across two.
    double x = std::floor(X(static_cast<double>(ms))) + 0.5;
    cairo_set_source_rgba(c, 0.35, 0.95, 1.0, 0.75);
    cairo_set_line_width(c, 1.0);
    cairo_move_to(c, x, kTop - 6);
    cairo_line_to(c, x, kTop + kPlotHeight);
    cairo_stroke(c);
    // The rotation that makes the label read upwards must not leak into later drawing.
    cairo_save(c);
    cairo_move_to(c, x + 4, kTop - 8);
    cairo_rotate(c, -kPi / 2);
    cairo_show_text(c, std::to_string(ms).c_str());
    cairo_restore(c);
  }
  // Time axis every 10 s, and frequency marks.
  cairo_set_source_rgb(c, 0.85, 0.85, 0.85);
  const int every = pixelsPerSecond >= 100 ? 1 : 10;
  // Labels begin at the first whole second inside the excerpt: a start of 61500 ms gives 62 s
  // first.
  for (int s = static_cast<int>(std::ceil(startMs / 1000.0)); s <= startMs / 1000.0 + seconds; s += every) {
    cairo_move_to(c, X(s * 1000.0) + 2, kTop + kPlotHeight + 18);
    cairo_show_text(c, (std::to_string(s) + " s").c_str());
  }
  for (double hz : {50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0}) {
    // Inverse of the row formula above: 1 kHz lies about 54% of the way up the plot, at y = 314.
    double y = kTop + kPlotHeight * (1.0 - std::log(hz / kLowHz) / std::log(kHighHz / kLowHz));
    cairo_move_to(c, 3, y - 2);
    // The temporary strings live until the end of the full expression, so the pointers stay valid
    // during the call.
    cairo_show_text(c, hz >= 1000.0 ? (std::to_string(static_cast<int>(hz / 1000)) + " kHz").c_str()
                                    : (std::to_string(static_cast<int>(hz)) + " Hz").c_str());
  }
  cairo_surface_flush(surface.get());
  if (cairo_surface_write_to_png(surface.get(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace music
