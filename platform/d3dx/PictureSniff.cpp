/*
 * Names the format of a picture from its leading bytes and walks the chunk lengths of a PNG. Both
 * work on the buffer alone and keep no state. PngChunksWithinFile expects data that SniffPicture
 * has already called PNG, as it skips the 8-byte signature without looking at it.
 */
#include "platform/d3dx/PictureSniff.h"

#include <cstring>

namespace d3dx {

namespace {

bool StartsWith(const std::uint8_t* data, std::size_t size, const char* magic, std::size_t n) {
  return size >= n && std::memcmp(data, magic, n) == 0;
}

// The header checks stb_image's own TGA test makes.
bool LooksLikeTga(const std::uint8_t* d, std::size_t size) {
  // A TGA header is 18 bytes, so the fixed offsets read below stay inside the buffer.
  if (size < 18) return false;
  const std::uint8_t colourMapType = d[1], imageType = d[2];
  if (colourMapType > 1) return false;
  const bool known =
      imageType == 1 || imageType == 2 || imageType == 3 || imageType == 9 || imageType == 10 || imageType == 11;
  if (!known) return false;
  if (colourMapType == 1 && imageType != 1 && imageType != 9) return false;
  // Stored low byte first: bytes 0x00, 0x01 give 256.
  const unsigned width = d[12] | d[13] << 8, height = d[14] | d[15] << 8;
  return width > 0 && height > 0;
}

}  // namespace

PictureKind SniffPicture(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr) return PictureKind::Unknown;
  if (StartsWith(data, size, "DDS ", 4)) return PictureKind::Dds;
  if (StartsWith(data, size, "\x89PNG\r\n\x1a\n", 8)) return PictureKind::Png;
  if (StartsWith(data, size, "\xff\xd8\xff", 3)) return PictureKind::Jpeg;
  if (StartsWith(data, size, "BM", 2)) return PictureKind::Bmp;
  // The second byte of each signature above is greater than 1, so a file matching one of them
  // could not pass the colour-map test here.
  if (LooksLikeTga(data, size)) return PictureKind::Tga;
  return PictureKind::Unknown;
}

bool PngChunksWithinFile(const std::uint8_t* data, std::size_t size) {
  std::size_t at = 8;  // after the signature
  while (at + 8 <= size) {
    const std::uint64_t length =
        static_cast<std::uint64_t>(data[at]) << 24 | data[at + 1] << 16 | data[at + 2] << 8 | data[at + 3];
    // Computed in 64 bits, so a length near 4 GiB cannot wrap round to a small end. An IHDR chunk
    // of length 13 at offset 8 ends at 33.
    const std::uint64_t end = at + 12 + length;  // length, type, data, CRC
    if (end > size) return false;
    // Bytes after IEND are not examined. The chunk itself has already been found to fit.
    if (std::memcmp(data + at + 4, "IEND", 4) == 0) return true;
    at = static_cast<std::size_t>(end);
  }
  return true;  // no IEND: stb_image reports the truncation itself
}

}  // namespace d3dx
