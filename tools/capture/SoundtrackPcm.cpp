#include "tools/capture/SoundtrackPcm.h"

#include "platform/crt/RegularFile.h"

namespace {

// The show's soundtrack is a few MiB and a little over two minutes; anything
// far beyond is not it, and decoding it would only fill memory.
constexpr std::size_t kMaxSoundtrackBytes = std::size_t{64} << 20;
constexpr double kMaxSoundtrackSeconds = 20 * 60;

}  // namespace

bool SoundtrackPcm::Load(const std::string& path, std::string& error) {
  std::vector<uint8_t> bytes;
  const platform::FileReadResult read = platform::ReadRegularFile(path, kMaxSoundtrackBytes, bytes);
  if (!read.ok) {
    error = path + ": " + read.reason;
    return false;
  }
  std::string why;
  if (!music::DecodeMp3(bytes, decoded_, why, kMaxSoundtrackSeconds)) {
    error = path + ": cannot decode the soundtrack: " + why;
    return false;
  }
  if (decoded_.rate <= 0 || decoded_.pcm.Frames() == 0) {
    error = path + ": the soundtrack holds no sound";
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
