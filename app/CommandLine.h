// tessary's command line, in the usual GNU form: long options with their value
// as the next word or after "=", "--" ends the options. Everything is checked
// here, before anything opens: a wrong value is an error naming the option.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/bass/AudioOffset.h"
#include "show/Cues.h"

// What the user asked for; an unset field leaves the choice to the dialog (or
// to the defaults with --no-dialog).
struct CommandLine {
  bool help = false;
  bool version = false;
  std::optional<int> width;
  std::optional<int> height;
  std::optional<bool> fullscreen;
  std::optional<bool> vsync;
  bool noDialog = false;
  std::optional<int> audioOffsetMs;
  std::optional<std::int64_t> startMs;
  std::optional<std::string> dataFolder;
};

struct CommandLineParse {
  bool ok = false;
  CommandLine line;
  std::string error;  // when not ok: "unknown option '--foo'", ...
};

// The limits the values are checked against.
constexpr int kLargestSide = 16384;           // the largest Direct3D 11 texture
constexpr int kLargestAudioOffsetMs = bass::kMaxAudioOffsetMs;  // either way
constexpr std::int64_t kLastStartMs = cues::kShowLastFrameMs;

// `arguments` without the program name.
CommandLineParse ParseCommandLine(const std::vector<std::string>& arguments);

// The --help text (also printed after a usage error) and the --version line.
std::string UsageText();
std::string VersionText();

// Exit statuses: 0 the show ran or the user ended it, 1 a failure, 2 a wrong
// command line.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
