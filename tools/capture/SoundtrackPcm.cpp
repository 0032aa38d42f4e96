#include "tools/capture/SoundtrackPcm.h"

#include <fstream>
#include <iterator>

bool SoundtrackPcm::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open the soundtrack " + path;
    return false;
  }
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string why;
  if (!music::DecodeMp3(bytes, decoded_, why)) {
    error = "cannot decode the soundtrack " + path + ": " + why;
    return false;
  }
  if (decoded_.rate <= 0 || decoded_.pcm.Frames() == 0) {
    error = "the soundtrack " + path + " holds no sound";
    return false;
  }
  return true;
}

void SoundtrackPcm::Interleaved(std::int64_t first, std::int64_t count, std::vector<float>& out) const {
  out.assign(static_cast<size_t>(count > 0 ? count : 0) * 2, 0.0f);
  const std::int64_t total = Samples();
  for (std::int64_t i = 0; i < count; ++i) {
    const std::int64_t s = first + i;
    if (s < 0 || s >= total) continue;
    out[static_cast<size_t>(i) * 2] = decoded_.pcm.left[static_cast<size_t>(s)];
    out[static_cast<size_t>(i) * 2 + 1] = decoded_.pcm.right[static_cast<size_t>(s)];
  }
}
