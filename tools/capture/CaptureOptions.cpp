/*
 * Turns the command line into CaptureOptions, then those options into the ordered list of frames
 * to run. ParseCaptureOptions checks each value as it is read and the combinations once all are
 * known. BuildCaptureSchedule relies on those checks: --at and --from/--to never arrive together,
 * and times lie within the show. Its list holds unwritten steps as well as written ones, marked by
 * the write flag.
 */
#include "tools/capture/CaptureOptions.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>

#include "show/Cues.h"
#include "tools/capture/FrameRate.h"

namespace {

constexpr std::int64_t kLastShowMs = cues::kShowLastFrameMs;

// The whole text has to be a number: from_chars stops at the first character it cannot use, so
// "12x" fails on ptr != end. It accepts no leading space or plus sign, and a value too large for
// 64 bits comes back as an error in ec.
bool ParseInt(const std::string& text, std::int64_t& out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}

bool ParseIntIn(const std::string& name, const std::string& text, std::int64_t low,
                std::int64_t high, std::int64_t& out, std::string& error) {
  // The range is tested only after a successful parse. A number outside it has already been stored
  // in out, so callers use out only when the result is true.
  if (!ParseInt(text, out) || out < low || out > high) {
    error = name + " expects a whole number from " + std::to_string(low) + " to " +
            std::to_string(high) + ", not '" + text + "'";
    return false;
  }
  return true;
}

// Pads with zeros on the left so that file names sort by number: 1500 with 6 digits gives
// "001500". Longer numbers are kept whole, not cut.
std::string Padded(std::int64_t value, int digits) {
  std::string s = std::to_string(value);
  if (static_cast<int>(s.size()) < digits) s.insert(0, static_cast<size_t>(digits) - s.size(), '0');
  return s;
}

}  // namespace

// The limits and defaults in this text are typed by hand, so a change to ParseCaptureOptions or to
// the CaptureOptions defaults has to be repeated here. The --scene form is described too, but
// ParseCaptureOptions reports --scene as an unknown option.
const char* CaptureUsage() {
  return "usage: capture [--width W] [--height H] [--fps F] [--out DIR] [--loading] [--data DIR]\n"
         "               [--lead-in-fps L | --full-replay]\n"
         "               (--at T1,T2,... | --from T0 --to T1 [--video FILE.mp4 [--crf Q]\n"
         "                [--ffmpeg-timeout S]])\n"
         "Runs the show headless on a virtual clock from t = 0 at F frames per second\n"
         "(default 60) and writes the chosen frames of the back buffer as PNG into DIR\n"
         "(default ./capture): --at writes at_<ms>.png for each listed millisecond,\n"
         "--from/--to writes seq_000000.png, seq_000001.png, ... for every step in the\n"
         "range, or with --video (alias --mp4) encodes them (H.264 yuv420p at CRF Q,\n"
         "default 18, even sizes up to 3840 x 2160; AAC 192 kbit/s) with the music from\n"
         "T0 on through ffmpeg; --loading also writes loading.png, the loading frame.\n"
         "If ffmpeg takes no frame for S seconds (default 10), the export ends there\n"
         "with the file finished so far.\n"
         "F may be a fraction (60000/1001). Ctrl-C stops early and keeps what is done.\n"
         "The frames that are not written run without drawing (every step of F, so the\n"
         "written ones are exactly those of a full run); --full-replay draws them all.\n"
         "--lead-in-fps L runs the show before the first written frame at L frames per\n"
         "second instead of F: a quicker start still, with effects that add up frame\n"
         "times possibly a little off a full run.\n"
         "Times are milliseconds of the show, 0 to 136000. Size defaults to 1280 x 720;\n"
         "a size whose render targets need more than 1 GiB is refused.\n"
         "The data are read from --data DIR, else $TESSARY_DATA, else data/ under the\n"
         "current folder, beside the program, or where it is installed.\n"
         "capture --scene NAME --camera K --time MS [--width W] [--height H] [--out FILE]\n"
         "        [--data DIR]\n"
         "draws one scene of the data folder alone, from camera K at MS of its own clock, to FILE.\n";
}

// Writes into options as it goes, so after a false return they may be partly filled. A repeated
// option replaces the earlier value, except --at, which adds to the list.
bool ParseCaptureOptions(int argc, const char* const* argv, CaptureOptions& options,
                         std::string& error) {
  bool haveFrom = false;
  bool haveTo = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      // Returns before the combination checks, so help works without anything to capture; the
      // caller has to look at options.help before using the rest.
      options.help = true;
      return true;
    }
    if (arg == "--loading") {
      options.loading = true;
      continue;
    }
    if (arg == "--full-replay") {
      options.fullReplay = true;
      continue;
    }
    // Options that take a value must be both in this list and in the chain below. One missing here
    // is refused as unknown; one missing below would have its value read and dropped without an
    // error.
    static const char* const kValued[] = {"--width", "--height", "--fps", "--out",
                                          "--at",    "--from",   "--to",  "--mp4", "--video", "--crf", "--lead-in-fps", "--ffmpeg-timeout", "--data"};
    if (std::find_if(std::begin(kValued), std::end(kValued),
                     [&](const char* k) { return arg == k; }) == std::end(kValued)) {
      error = "unknown option '" + arg + "'";
      return false;
    }
    if (i + 1 >= argc) {
      error = arg + " needs a value";
      return false;
    }
    const std::string value = argv[++i];
    std::int64_t n = 0;
    if (arg == "--width" || arg == "--height") {
      if (!ParseIntIn(arg, value, 16, 8192, n, error)) return false;
      (arg == "--width" ? options.width : options.height) = static_cast<int>(n);
    } else if (arg == "--fps") {
      FrameRate rate;
      if (!ParseFrameRate(value, rate, error)) return false;
      // Kept as a fraction, so 60000/1001 stays exact: each step is 1001/60000 of a second.
      options.fps = static_cast<int>(rate.num);
      options.fpsDen = static_cast<int>(rate.den);
    } else if (arg == "--lead-in-fps") {
      if (!ParseIntIn(arg, value, 1, 1000, n, error)) return false;
      options.leadInFps = static_cast<int>(n);
    } else if (arg == "--ffmpeg-timeout") {
      if (!ParseIntIn(arg, value, 1, 3600, n, error)) return false;
      options.ffmpegTimeout = static_cast<int>(n);
    } else if (arg == "--crf") {
      if (!ParseIntIn(arg, value, 0, 51, n, error)) return false;
      options.crf = static_cast<int>(n);
    } else if (arg == "--out") {
      if (value.empty()) {
        error = "--out needs a folder";
        return false;
      }
      options.outDir = value;
    } else if (arg == "--data") {
      if (value.empty()) {
        error = "--data needs a folder";
        return false;
      }
      options.dataFolder = value;
    } else if (arg == "--mp4" || arg == "--video") {
      if (value.empty()) {
        error = arg + " needs a file name";
        return false;
      }
      options.mp4 = value;
    } else if (arg == "--at") {
      size_t start = 0;
      // The <= lets an empty last item through to ParseIntIn, which refuses it: for "100," start
      // becomes 4, the size of the text, and the item is "". An empty value fails the same way on
      // the first pass.
      while (start <= value.size()) {
        const size_t comma = value.find(',', start);
        const std::string item =
            value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!ParseIntIn("--at", item, 0, kLastShowMs, n, error)) return false;
        options.at.push_back(n);
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    } else if (arg == "--from") {
      if (!ParseIntIn(arg, value, 0, kLastShowMs, options.from, error)) return false;
      haveFrom = true;
    } else if (arg == "--to") {
      if (!ParseIntIn(arg, value, 0, kLastShowMs, options.to, error)) return false;
      haveTo = true;
    }
  }
  // Tracked by flags because 0 is a valid time, so options.from and options.to cannot show whether
  // they were given.
  if (haveFrom != haveTo) {
    error = "--from and --to go together";
    return false;
  }
  options.range = haveFrom;
  if (options.range && options.to < options.from) {
    error = "--to must not be before --from";
    return false;
  }
  if (options.range && !options.at.empty()) {
    error = "use either --at or --from/--to";
    return false;
  }
  // --lead-in-fps accepts 1 at the least, so 0 means it was not given.
  if (options.fullReplay && options.leadInFps > 0) {
    error = "--full-replay runs every step of --fps; it does not go with --lead-in-fps";
    return false;
  }
  if (!options.mp4.empty() && !options.range) {
    error = "--mp4 goes with --from and --to";
    return false;
  }
  // The video is yuv420p, which stores colour at half the width and height.
  if (!options.mp4.empty() && (options.width % 2 != 0 || options.height % 2 != 0)) {
    error = "--mp4 needs an even width and height";
    return false;
  }
  if (!options.mp4.empty() && (options.width > 3840 || options.height > 2160)) {
    error = "a video is at most 3840 x 2160";
    return false;
  }
  // --loading alone is enough; BuildCaptureSchedule then returns an empty list.
  if (!options.range && options.at.empty() && !options.loading) {
    error = "nothing to capture: give --at, --from/--to or --loading";
    return false;
  }
  return true;
}

std::vector<CaptureFrame> BuildCaptureSchedule(const CaptureOptions& options) {
  // Keyed by the clock in microseconds, so a requested time that falls on the
  // step grid is one frame, not two.
  std::map<std::int64_t, CaptureFrame> frames;
  const FrameRate rate{options.fps, options.fpsDen};
  std::int64_t lastUs = 0;
  for (std::int64_t t : options.at) lastUs = std::max(lastUs, t * 1000);
  if (options.range) lastUs = std::max(lastUs, options.to * 1000);
  // Without this, lastUs would still be 0 and look the same as a request for the frame at 0 ms.
  if (options.at.empty() && !options.range) return {};

  // Rounded to whole microseconds; the show's timer reads whole milliseconds.
  // Which frames exist is decided on their exact times.
  const std::int64_t lastK = LastFrameAtOrBeforeMs(rate, lastUs / 1000);
  // Starts at step 0 even when --from is later, because the show's state at a frame depends on the
  // steps before it. Steps enter unwritten; the loops below mark the ones to keep.
  for (std::int64_t k = 0; k <= lastK; ++k) {
    frames[FrameTimeUs(rate, k)] = CaptureFrame{FrameTimeUs(rate, k), false, {}};
  }
  // At 60 frames per second step 3 falls on 50000 microseconds, so --at 50 replaces that entry,
  // while --at 40 adds a frame between steps 2 and 3. A time listed twice gives one file.
  for (std::int64_t t : options.at) {
    frames[t * 1000] = CaptureFrame{t * 1000, true, "at_" + Padded(t, 6) + ".png"};
  }
  std::vector<CaptureFrame> out;
  out.reserve(frames.size());
  std::int64_t sequence = 0;
  // The map hands the frames over in time order, and both ends of the range count. Numbers follow
  // the written frames, not the steps: at 60 frames per second, --from 10 --to 60 leaves step 0
  // unwritten and names steps 1, 2 and 3 seq_000000 to seq_000002.
  for (auto& [us, frame] : frames) {
    if (options.range && us >= options.from * 1000 && us <= options.to * 1000) {
      frame.write = true;
      frame.fileName = "seq_" + Padded(sequence++, 6) + ".png";
    }
    out.push_back(frame);
  }
  return out;
}
