/*
 * Encodes a stereo float track into a complete MP3 in memory with LAME. The settings are fixed by
 * lame_init_params, the samples go through in chunks, and a flush drains what the encoder still
 * holds; only then is the tag ready to overwrite the first frame. Each failure leaves a message in
 * `error` and returns an empty vector, and the unique_ptr closes the encoder.
 */
#include "tools/assetgen/music/Mp3Encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace music {

std::vector<uint8_t> EncodeMp3(const StereoBuffer& pcm, std::string& error) {
  std::unique_ptr<lame_global_flags, int (*)(lame_global_flags*)> lame(lame_init(), lame_close);
  if (!lame) {
    error = "lame_init failed";
    return {};
  }
  lame_global_flags* gf = lame.get();
  lame_set_num_channels(gf, 2);
  lame_set_in_samplerate(gf, kSampleRate);
  lame_set_out_samplerate(gf, kSampleRate);
  lame_set_mode(gf, JOINT_STEREO);
  lame_set_VBR(gf, vbr_off);
  lame_set_brate(gf, kBitrateKbps);
  lame_set_quality(gf, 2);
  lame_set_bWriteVbrTag(gf, 1);  // the Info/LAME tag: delay and padding for gapless decoding
  if (lame_init_params(gf) < 0) {
    error = "lame_init_params rejected the settings";
    return {};
  }

  std::vector<uint8_t> mp3;
  const int chunk = 8192;
  // LAME's worst case for one chunk: 1.25 * 8192 + 7200 = 17440 bytes.
  std::vector<uint8_t> buffer(static_cast<size_t>(1.25 * chunk + 7200));
  for (size_t start = 0; start < pcm.Frames(); start += chunk) {
    // The last chunk may be short: 20000 frames go in as 8192, 8192 and 3616.
    int count = static_cast<int>(std::min<size_t>(chunk, pcm.Frames() - start));
    int bytes = lame_encode_buffer_ieee_float(gf, pcm.left.data() + start, pcm.right.data() + start, count,
                                              buffer.data(), static_cast<int>(buffer.size()));
    // Only negative values are errors; 0 means LAME is still collecting samples for a frame.
    if (bytes < 0) {
      error = "lame_encode_buffer_ieee_float failed (" + std::to_string(bytes) + ")";
      return {};
    }
    mp3.insert(mp3.end(), buffer.begin(), buffer.begin() + bytes);
  }
  int bytes = lame_encode_flush(gf, buffer.data(), static_cast<int>(buffer.size()));
  if (bytes < 0) {
    error = "lame_encode_flush failed";
    return {};
  }
  mp3.insert(mp3.end(), buffer.begin(), buffer.begin() + bytes);

  // LAME left room for the tag in the first frame; fill it in now that the
  // frame count and padding are known.
  std::vector<uint8_t> tag(4096);
  size_t tagBytes = lame_get_lametag_frame(gf, tag.data(), tag.size());
  // A result above the buffer size is the size LAME would need, with nothing usable written. The
  // last test keeps the copy inside mp3.
  if (tagBytes == 0 || tagBytes > tag.size() || tagBytes > mp3.size()) {
    error = "lame_get_lametag_frame gave no tag";
    return {};
  }
  std::memcpy(mp3.data(), tag.data(), tagBytes);
  return mp3;
}

}  // namespace music
