// The capture tool's command line: which frames of the show to write, at what
// size, where; and the schedule of frames that produces them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CaptureOptions {
  int width = 1280;
  int height = 720;
  int fps = 60;                     // the fixed step of the show's clock: fpsDen / fps seconds
  int fpsDen = 1;                   // --fps N/D (60000/1001)
  std::string outDir = "capture";
  std::vector<std::int64_t> at;     // --at: single frames, in ms
  bool range = false;               // --from/--to: a numbered sequence
  std::int64_t from = 0;
  std::int64_t to = 0;
  std::string mp4;                  // --video (or --mp4): the range as a video with the music
  int leadInFps = 0;                // --lead-in-fps: the rate before the first written frame (0: F)
  int crf = 18;                     // --crf: the video's quality, 0 (lossless) to 51
  int ffmpegTimeout = 10;           // --ffmpeg-timeout: seconds ffmpeg may take no frame before the export ends
  bool loading = false;             // --loading: also the loading frame
  bool fullReplay = false;          // --full-replay: draw the frames before the range too (a check of the seek)
  std::optional<std::string> dataFolder;  // --data: the show's data folder, else found as the player finds it
  bool help = false;
};

// Parses argv[1..]. False with a one-line reason in `error` for anything
// malformed, unknown or out of range; the show's frames run from 0 to 136000.
bool ParseCaptureOptions(int argc, const char* const* argv, CaptureOptions& options,
                         std::string& error);

const char* CaptureUsage();

struct CaptureFrame {
  std::int64_t clockMicroseconds;  // virtual clock after the timer's restart
  bool write;                      // this frame goes to a file
  std::string fileName;            // under the output folder
};

// Every frame from t = 0 at the fixed step up to the last requested one, with
// the requested --at times inserted exactly where they fall (the show has
// state, so each frame needs the frames before it).
std::vector<CaptureFrame> BuildCaptureSchedule(const CaptureOptions& options);
