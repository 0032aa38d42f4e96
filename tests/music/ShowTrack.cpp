/*
 * The first call reads or builds the track, decodes it and keeps either the result or the failure
 * text in statics. Later calls reuse that outcome, so a failure reaches each calling test without
 * the work being repeated.
 */
#include "tests/music/ShowTrack.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "tools/assetgen/music/MusicFile.h"

namespace music_test {

const ShowTrack* LoadShowTrack() {
  static std::unique_ptr<ShowTrack> track;
  static std::string failure;
  if (!track && failure.empty()) {
    auto t = std::make_unique<ShowTrack>();
    std::ifstream in("data/music.mp3", std::ios::binary);
    if (in) {
      t->source = "data/music.mp3";
      t->mp3.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else {
      t->source = "generated in-process";
      music::MusicFile file;
      // The prefix keeps `failure` non-empty even without a reason from the builder; the checks
      // below rely on that.
      if (!music::BuildMusicFile(file, failure)) failure = "generation failed: " + failure;
      t->mp3 = std::move(file.mp3);
    }
    std::string error;
    // A file that opens but does not decode is a failure, with no fallback to generating.
    if (failure.empty() && !music::DecodeMp3(t->mp3, t->decoded, error)) failure = "decoding failed: " + error;
    if (failure.empty()) track = std::move(t);
  }
  if (!track) {
    ADD_FAILURE() << "no soundtrack: " << failure;
    return nullptr;
  }
  return track.get();
}

std::vector<float> Mono(const music::StereoBuffer& pcm) {
  std::vector<float> mono(pcm.Frames());
  for (size_t n = 0; n < mono.size(); ++n) mono[n] = 0.5f * (pcm.left[n] + pcm.right[n]);
  return mono;
}

}  // namespace music_test
