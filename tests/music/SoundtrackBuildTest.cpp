// Generation is deterministic: two builds of the track give the same bytes,
// whichever threads rendered which part.
#include <gtest/gtest.h>

#include "tools/assetgen/music/MusicFile.h"

namespace music_test {
namespace {

TEST(SoundtrackBuild, TwoRunsGiveIdenticalFiles) {
  music::MusicFile first, second;
  std::string error;
  ASSERT_TRUE(music::BuildMusicFile(first, error)) << error;
  ASSERT_TRUE(music::BuildMusicFile(second, error)) << error;
  ASSERT_EQ(first.mp3.size(), second.mp3.size());
  EXPECT_TRUE(first.mp3 == second.mp3) << "the two encodings differ";
  EXPECT_TRUE(first.track.pcm.left == second.track.pcm.left && first.track.pcm.right == second.track.pcm.right)
      << "the two renders differ";
}

}  // namespace
}  // namespace music_test
