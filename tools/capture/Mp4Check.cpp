/*
 * Walks the top-level boxes of an MP4 file by their sizes, without looking inside them, and notes
 * whether an index and media data were seen. A box that does not fit in the rest of the file ends
 * the walk with a reason.
 */
#include "tools/capture/Mp4Check.h"

#include <cstdint>
#include <fstream>

namespace {

std::uint64_t BigEndian(const unsigned char* p, int bytes) {
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
  return v;
}

}  // namespace

bool Mp4IsPlayable(const std::string& path, std::string& why) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    why = "it is missing";
    return false;
  }
  // The file was opened at its end, so the position is its size.
  const std::uint64_t size = static_cast<std::uint64_t>(in.tellg());
  bool index = false, media = false;
  std::uint64_t at = 0;
  while (at < size) {
    unsigned char header[16];
    in.seekg(static_cast<std::streamoff>(at));
    if (size - at < 8 || !in.read(reinterpret_cast<char*>(header), 8)) {
      why = "it is cut short";
      return false;
    }
    std::uint64_t box = BigEndian(header, 4);
    std::uint64_t headerBytes = 8;
    // A size of 1 means that the real one follows the type as 64 bits, making the header 16 bytes.
    if (box == 1) {
      if (size - at < 16 || !in.read(reinterpret_cast<char*>(header + 8), 8)) {
        why = "it is cut short";
        return false;
      }
      box = BigEndian(header + 8, 8);
      headerBytes = 16;
    } else if (box == 0) {
      box = size - at;  // to the end of the file
    }
    // The lower bound makes each step move forward, so the loop ends. Comparing with what is left
    // avoids an overflow in at + box.
    if (box < headerBytes || box > size - at) {
      why = "it is cut short";
      return false;
    }
    const std::string type(reinterpret_cast<const char*>(header + 4), 4);
    index = index || type == "moov";
    media = media || type == "mdat";
    at += box;
  }
  if (!index) {
    why = "it has no index (moov box)";
    return false;
  }
  if (!media) {
    why = "it has no media data";
    return false;
  }
  return true;
}
