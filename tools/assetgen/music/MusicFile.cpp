#include "tools/assetgen/music/MusicFile.h"

#include "tools/assetgen/music/Mp3Decoder.h"
#include "tools/assetgen/music/Mp3Encoder.h"

namespace music {

bool BuildMusicFile(MusicFile& out, std::string& error) {
  const StereoBuffer mix = MixSoundtrack();
  float ceilingDb = kCeilingDb;
  // The encoder can swing a little past the limiter's ceiling; what counts
  // is the decoded file. Check it, and master again lower if it went over.
  for (int attempt = 0;; ++attempt) {
    out.track = MasterSoundtrack(mix, ceilingDb);
    out.mp3 = EncodeMp3(out.track.pcm, error);
    if (out.mp3.empty()) return false;
    DecodedMp3 decoded;
    if (!DecodeMp3(out.mp3, decoded, error)) return false;
    out.decodedTruePeakDb = MeasureLoudness(decoded.pcm).truePeakDb;
    double over = out.decodedTruePeakDb - kMaxDecodedTruePeakDb;
    if (over <= 0.0 || attempt == 2) return true;
    ceilingDb -= static_cast<float>(over) + 0.2f;
  }
}

}  // namespace music
