// Which picture format a file holds, from its first bytes, and a check that
// keeps damaged PNG files away from a fault of the stb_image version Debian 12
// ships (2.27). Only the formats the program loads reach a decoder; the other
// loaders stb_image carries (GIF, PSD, PIC, PNM, HDR) are never tried.
#pragma once

#include <cstddef>
#include <cstdint>

namespace d3dx {

enum class PictureKind : std::uint8_t { Dds, Png, Jpeg, Bmp, Tga, Unknown };

// By signature; TGA, which has none, by a header that is valid TGA and can be
// no other format (its colour-map byte is 0 or 1).
PictureKind SniffPicture(const std::uint8_t* data, std::size_t size);

// False when a PNG chunk claims more bytes than the file has left: stb_image
// 2.27 allocates a chunk's declared length before it reads it.
bool PngChunksWithinFile(const std::uint8_t* data, std::size_t size);

}  // namespace d3dx
