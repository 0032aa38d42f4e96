/*
 * Turns picture bytes into an image of RGBA8 levels. The first bytes choose the decoder: DDS goes
 * to its own reader, while JPEG and the stb_image formats yield one level 0 that FinishImage wraps
 * as a single face and extends with a mip chain. Claimed sizes are checked before pixels are
 * allocated, by CheckClaimedSize on the stb path and by JpegLimits on the JPEG path.
 * LoadPictureFile adds path resolving and file reading in front and turns a failed allocation
 * during decoding into an ordinary error.
 */
#include "platform/d3dx/PictureDecode.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <new>
#include <vector>

#include "platform/crt/DataPath.h"
#include "platform/crt/RegularFile.h"
#include "platform/d3dx/JpegDecode.h"
#include "platform/d3dx/PictureSniff.h"

namespace d3dx {

namespace {

constexpr std::uint64_t kMaxDecodedBytesPerFileByte = 2048;

bool Fail(std::string* error, const std::string& reason) {
  if (error != nullptr) *error = reason;
  return false;
}

// stb_image keeps only the reason of its latest failure, so this has to be read straight after the
// call that failed.
std::string StbReason() {
  const char* reason = stbi_failure_reason();
  return reason != nullptr ? reason : "unknown reason";
}

// One level half the size of `src` (at least 1 x 1), box-filtered.
dds::DdsLevel HalfLevel(const dds::DdsLevel& src) {
  dds::DdsLevel dst;
  // Both sides of src must be at least 1, or the width - 1 and height - 1 below would wrap.
  // Halving rounds down: a level 5 wide gives 2 texels made from columns 0 to 3, and column 4 is
  // not sampled.
  dst.width = std::max(1u, src.width / 2);
  dst.height = std::max(1u, src.height / 2);
  dst.rgba.resize(static_cast<std::size_t>(dst.width) * dst.height * 4);
  for (std::uint32_t y = 0; y < dst.height; ++y) {
    // The clamp matters when a side is already 1: for height 1, y0 and y1 are both 0 and the one
    // row counts twice, so the divisor can stay 4.
    const std::uint32_t y0 = std::min(2 * y, src.height - 1), y1 = std::min(2 * y + 1, src.height - 1);
    for (std::uint32_t x = 0; x < dst.width; ++x) {
      const std::uint32_t x0 = std::min(2 * x, src.width - 1), x1 = std::min(2 * x + 1, src.width - 1);
      const std::uint8_t* p[4] = {&src.rgba[(static_cast<std::size_t>(y0) * src.width + x0) * 4],
                                  &src.rgba[(static_cast<std::size_t>(y0) * src.width + x1) * 4],
                                  &src.rgba[(static_cast<std::size_t>(y1) * src.width + x0) * 4],
                                  &src.rgba[(static_cast<std::size_t>(y1) * src.width + x1) * 4]};
      std::uint8_t* out = &dst.rgba[(static_cast<std::size_t>(y) * dst.width + x) * 4];
      // Adding 2 rounds to nearest: 1, 2, 2, 2 sum to 7, and (7 + 2) / 4 gives 2 where plain
      // division would give 1.
      for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint8_t>((p[0][c] + p[1][c] + p[2][c] + p[3][c] + 2) / 4);
    }
  }
  return dst;
}

// The size a header claims, checked before any pixel buffer is made; returns
// the reason to refuse, or null. Also bounds the decoded bytes by the file:
// no format read here packs more than kMaxDecodedBytesPerFileByte decoded
// bytes into one byte of file (deflate stops near 1032:1; JPEG and RLE TGA
// stay below), so a header claiming more is lying.
const char* CheckClaimedSize(std::uint64_t w, std::uint64_t h, std::size_t fileSize) {
  if (w == 0 || h == 0) return "picture has a zero size";
  if (w > dds::kMaxDdsDimension || h > dds::kMaxDdsDimension) return "picture is larger than 16384 pixels on a side";
  const std::uint64_t level0 = w * h * 4;
  // When both sides halve, the lower levels add 1/4 + 1/16 + ... of level 0, which approaches one
  // third.
  if (level0 + level0 / 3 > dds::kMaxDdsDecodedBytes) return "picture is too large to load";  // with its mips
  // A 1000-byte file may claim at most 2048000 decoded bytes, which is 512000 pixels.
  if (level0 > static_cast<std::uint64_t>(fileSize) * kMaxDecodedBytesPerFileByte)
    return "picture claims more pixels than its file can hold";
  return nullptr;
}

// A decoded level 0 becomes a one-face image with its full mip chain.
void FinishImage(std::uint32_t w, std::uint32_t h, std::vector<std::uint8_t>&& rgba, dds::DdsImage& out) {
  dds::DdsImage image;
  image.width = w;
  image.height = h;
  image.faceCount = 1;
  // BuildFullMipChain uses mipLevels as the distance between faces in levels, so it has to
  // describe the single level present before the call.
  image.mipLevels = 1;
  image.levels.resize(1);
  image.levels[0].width = w;
  image.levels[0].height = h;
  image.levels[0].rgba = std::move(rgba);
  BuildFullMipChain(image);
  out = std::move(image);
}

bool DecodeWithStb(const std::uint8_t* data, std::size_t size, dds::DdsImage& out, std::string* error) {
  // stb_image takes the length as an int, so a larger size would not survive the cast.
  if (size > static_cast<std::size_t>(INT32_MAX)) return Fail(error, "picture file is too large");
  const int length = static_cast<int>(size);
  int w = 0, h = 0, channels = 0;
  // Reads the header only, so the claimed size can be refused before the real decode allocates for
  // it.
  if (!stbi_info_from_memory(data, length, &w, &h, &channels))
    return Fail(error, std::string("not a picture this loader reads: ") + StbReason());
  if (w < 0 || h < 0) return Fail(error, "picture has a negative size");
  if (const char* refusal = CheckClaimedSize(static_cast<std::uint64_t>(w), static_cast<std::uint64_t>(h), size))
    return Fail(error, refusal);

  int dw = 0, dh = 0;
  // Asking for 4 channels makes stb_image expand grey and RGB pictures to RGBA; channels still
  // receives the count in the file.
  stbi_uc* pixels = stbi_load_from_memory(data, length, &dw, &dh, &channels, 4);
  if (pixels == nullptr) return Fail(error, std::string("picture could not be decoded: ") + StbReason());
  // The copy below takes its length from w and h, while the buffer was made for dw and dh, so the
  // two must agree.
  if (dw != w || dh != h) {
    stbi_image_free(pixels);
    return Fail(error, "picture size changed while decoding");
  }
  std::vector<std::uint8_t> rgba(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(pixels);
  FinishImage(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), std::move(rgba), out);
  return true;
}

bool DecodeJpegPicture(const std::uint8_t* data, std::size_t size, dds::DdsImage& out, std::string* error) {
  JpegLimits limits;
  limits.maxDimension = dds::kMaxDdsDimension;
  // These limits stand in for CheckClaimedSize. Three quarters of the total leaves room for the
  // mips: a level 0 of 3/4 plus a third of itself makes the whole.
  limits.maxDecodedBytes = std::min<std::uint64_t>(dds::kMaxDdsDecodedBytes * 3 / 4,
                                                   static_cast<std::uint64_t>(size) * kMaxDecodedBytesPerFileByte);
  std::uint32_t w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  if (!DecodeJpeg(data, size, limits, w, h, rgba, error)) return false;
  FinishImage(w, h, std::move(rgba), out);
  return true;
}

}  // namespace

// Expects levels face by face, mipLevels to a face, with faceCount * mipLevels entries. Level 0 of
// each face is kept and whatever lay below it is dropped.
void BuildFullMipChain(dds::DdsImage& image) {
  if (image.levels.empty() || image.faceCount == 0) return;
  std::uint32_t count = 1;
  // Counts halvings of the longer side: 300 goes 150, 75, 37, 18, 9, 4, 2, 1, so count ends at 9.
  // The shorter side stays at 1 once it gets there.
  for (std::uint32_t m = std::max(image.width, image.height); m > 1; m >>= 1) ++count;
  std::vector<dds::DdsLevel> levels;
  levels.reserve(static_cast<std::size_t>(image.faceCount) * count);
  for (std::uint32_t f = 0; f < image.faceCount; ++f) {
    // Uses the old mipLevels to find the face, which is why that field is updated only after the
    // loop.
    levels.push_back(std::move(image.levels[static_cast<std::size_t>(f) * image.mipLevels]));
    for (std::uint32_t m = 1; m < count; ++m) levels.push_back(HalfLevel(levels.back()));
  }
  image.levels = std::move(levels);
  image.mipLevels = count;
}

bool DecodePicture(const std::uint8_t* data, std::size_t size, dds::DdsImage& out, std::string* error) {
  out = dds::DdsImage{};
  if (data == nullptr || size == 0) return Fail(error, "picture file is empty");
  // The content decides, not the file name, so a JPEG saved under another extension still reaches
  // the JPEG decoder.
  switch (SniffPicture(data, size)) {
    case PictureKind::Dds: return dds::ReadDds(data, size, out, error);
    case PictureKind::Jpeg: return DecodeJpegPicture(data, size, out, error);
    case PictureKind::Png:
      // Has to run before stb_image gets the bytes, because it guards the allocations made from
      // chunk lengths.
      if (!PngChunksWithinFile(data, size)) return Fail(error, "PNG is truncated or has a damaged chunk length");
      return DecodeWithStb(data, size, out, error);
    case PictureKind::Bmp:
    case PictureKind::Tga: return DecodeWithStb(data, size, out, error);
    case PictureKind::Unknown: break;
  }
  return Fail(error, "not a JPEG, PNG, BMP, TGA or DDS picture");
}

bool LoadPictureFile(const wchar_t* name, dds::DdsImage& out, std::string* error) {
  out = dds::DdsImage{};
  const std::optional<std::string> path = platform::ResolveDataPath(name);
  if (!path) return Fail(error, "not a file under data/");
  std::vector<std::uint8_t> bytes;
  const platform::FileReadResult read = platform::ReadRegularFile(*path, kMaxPictureFileBytes, bytes);
  if (!read.ok) return Fail(error, read.reason);
  // The decoders' sizes are bounded, but memory may still run short.
  try {
    // An empty file needs no test here: DecodePicture refuses a size of 0 or a null pointer.
    return DecodePicture(bytes.data(), bytes.size(), out, error);
  } catch (const std::bad_alloc&) {
    // The exception may have come midway through filling out, so it is cleared again.
    out = dds::DdsImage{};
    return Fail(error, "out of memory while decoding");
  }
}

}  // namespace d3dx
