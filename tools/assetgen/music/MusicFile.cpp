#include "tools/assetgen/music/MusicFile.h"

#include "tools/assetgen/music/Mp3Encoder.h"

namespace music {

bool BuildMusicFile(MusicFile& out, std::string& error) {
  out.track = RenderSoundtrack();
  out.mp3 = EncodeMp3(out.track.pcm, error);
  return !out.mp3.empty();
}

}  // namespace music
