/*
 * Encodes RGB images to PNG in memory with libpng and reads PNG files back with stb_image.
 * WritePng first encodes the whole picture through EncodePng and only then hands the bytes to
 * WriteWholeFile, so an encoding failure never touches the output path. Inside, EncodePng owns the
 * libpng structures while EncodeRows does the calls that may jump out on an error.
 */
#include "tools/capture/PngFile.h"

#include <png.h>

#include "tools/capture/OutputFile.h"

// Reading goes through a private stb (other libraries of the program carry
// their own).
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

// Deflate level 1 with the Sub and Up filters: about a tenth of the time of
// a default encoder for files a third larger.
constexpr int kDeflateLevel = 1;

// libpng calls this for each piece of output; the io pointer is the vector given to
// png_set_write_fn.
void Append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// Only memory can fail here; libpng then jumps back to EncodeRows.
void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

// Kept apart from EncodePng because an error longjmps back to the setjmp here. The structures and
// the output vector belong to the caller, so they outlive the jump and are cleaned up there.
bool EncodeRows(png_structp png, png_infop info, const RgbImage& image, std::vector<std::uint8_t>& out) {
  // Must come before the other libpng calls, as OnError needs a valid place to jump to.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &out, Append, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, kDeflateLevel);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB | PNG_FILTER_UP);
  png_write_info(png, info);
  const size_t stride = static_cast<size_t>(image.width) * 3;
  for (int y = 0; y < image.height; ++y)
    png_write_row(png, const_cast<png_bytep>(image.rgb.data() + static_cast<size_t>(y) * stride));
  png_write_end(png, info);
  return true;
}

}  // namespace

bool EncodePng(const RgbImage& image, std::vector<std::uint8_t>& png) {
  png.clear();
  // The rows are read by pointer without further checks, so the buffer must match exactly: 2 x 2
  // pixels need 12 bytes.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgb.size() != static_cast<size_t>(image.width) * image.height * 3) {
    return false;
  }
  png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (writer == nullptr) return false;
  png_infop info = png_create_info_struct(writer);
  const bool ok = info != nullptr && EncodeRows(writer, info, image, png);
  // Runs after success and failure alike, and also copes with an info that could not be created.
  png_destroy_write_struct(&writer, &info);
  // A failure half way leaves the bytes appended so far, which must not pass for a picture.
  if (!ok) png.clear();
  return ok;
}

bool WritePng(const std::string& path, const RgbImage& image, std::string& error) {
  std::vector<std::uint8_t> png;
  if (!EncodePng(image, png)) {
    error = path + ": cannot encode a " + std::to_string(image.width) + " x " + std::to_string(image.height) +
            " frame";
    return false;
  }
  return WriteWholeFile(path, png, error);
}

bool WritePng(const std::string& path, const RgbImage& image) {
  std::string error;
  return WritePng(path, image, error);
}

bool ReadPng(const std::string& path, RgbImage& image) {
  image = RgbImage{};
  int w = 0, h = 0, channels = 0;
  // The last argument asks for 3 channels whatever the file holds; `channels` receives the file's
  // own count and is not used.
  unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 3);
  if (pixels == nullptr) return false;
  image.width = w;
  image.height = h;
  // Copied so that stb's buffer can be freed here and the image owns its pixels.
  image.rgb.assign(pixels, pixels + static_cast<size_t>(w) * h * 3);
  stbi_image_free(pixels);
  return true;
}
