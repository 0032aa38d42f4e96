/*
 * Checks the arguments word by word against one table of options and gathers the result in a
 * CommandLine. ParseCommandLine splits a word into name and value, FindOption looks the name up,
 * and the option's own apply function stores the value or writes the error. The first error ends
 * the parse with ok still false, so a caller has to test ok before using the line. A new option
 * needs a row in Options and its text in UsageText, which is written by hand.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <functional>

#ifndef TESSARY_VERSION
// A definition from the build has to be a quoted string, since VersionText appends it to one.
#define TESSARY_VERSION "unknown"
#endif

namespace {

// Whole decimal numbers only ("640", "-250"): no sign for sizes, no spaces,
// no trailing text.
bool ParseInteger(const std::string& text, std::int64_t low, std::int64_t high, std::int64_t* value) {
  if (text.empty()) return false;
  std::int64_t parsed = 0;
  const char* end = text.data() + text.size();
  const auto [rest, error] = std::from_chars(text.data(), end, parsed);
  // from_chars stops at the first character that is no digit, so "12px" leaves rest before end and
  // fails; a number too large for 64 bits comes back as an error. "-250" parses, and it is the
  // lower limit that rejects it for a size.
  if (error != std::errc() || rest != end || parsed < low || parsed > high) return false;
  *value = parsed;
  return true;
}

// One row of the option table; name is stored without its leading dashes.
struct Option {
  const char* name;
  bool takesValue;
  // Applies the option; false with `error` set for a wrong value.
  std::function<bool(CommandLine&, const std::string& value, std::string& error)> apply;
};

// Builds the apply function of a numeric option. The limits given here must fit the type that
// store casts to, as the cast itself checks nothing.
std::function<bool(CommandLine&, const std::string&, std::string&)> Number(
    const char* name, std::int64_t low, std::int64_t high, std::function<void(CommandLine&, std::int64_t)> store) {
  // Captured by copy because the function outlives this call; name is copied as a pointer only, so
  // it has to be a string literal or live as long.
  return [=](CommandLine& line, const std::string& value, std::string& error) {
    std::int64_t parsed = 0;
    if (!ParseInteger(value, low, high, &parsed)) {
      error = std::string("--") + name + " takes a whole number from " + std::to_string(low) + " to " +
              std::to_string(high) + ", not '" + value + "'";
      return false;
    }
    store(line, parsed);
    return true;
  };
}

// Builds the apply function of an option without a value; the value and error parameters are there
// only to fit the common signature.
std::function<bool(CommandLine&, const std::string&, std::string&)> Flag(std::function<void(CommandLine&)> set) {
  return [=](CommandLine& line, const std::string&, std::string&) {
    set(line);
    return true;
  };
}

const std::vector<Option>& Options() {
  // Built on the first call and kept, so the pointers FindOption hands out stay valid. Opposite
  // flags write the same field, and the later one on the command line wins: "--fullscreen
  // --windowed" ends windowed.
  static const std::vector<Option> options = {
      {"help", false, Flag([](CommandLine& l) { l.help = true; })},
      {"version", false, Flag([](CommandLine& l) { l.version = true; })},
      {"width", true, Number("width", 1, kLargestSide, [](CommandLine& l, std::int64_t v) { l.width = int(v); })},
      {"height", true, Number("height", 1, kLargestSide, [](CommandLine& l, std::int64_t v) { l.height = int(v); })},
      {"fullscreen", false, Flag([](CommandLine& l) { l.fullscreen = true; })},
      {"windowed", false, Flag([](CommandLine& l) { l.fullscreen = false; })},
      {"vsync", false, Flag([](CommandLine& l) { l.vsync = true; })},
      {"no-vsync", false, Flag([](CommandLine& l) { l.vsync = false; })},
      {"no-dialog", false, Flag([](CommandLine& l) { l.noDialog = true; })},
      {"audio-offset", true,
       Number("audio-offset", -kLargestAudioOffsetMs, kLargestAudioOffsetMs,
              [](CommandLine& l, std::int64_t v) { l.audioOffsetMs = int(v); })},
      {"start", true, Number("start", 0, kLastStartMs, [](CommandLine& l, std::int64_t v) { l.startMs = v; })},
      {"data", true,
       [](CommandLine& l, const std::string& value, std::string& error) {
         if (value.empty()) {
           error = "--data takes a folder, not an empty name";
           return false;
         }
         l.dataFolder = value;
         return true;
       }},
  };
  return options;
}

// Matches whole names only, so an abbreviation such as "--full" is unknown; returns null when no
// row fits.
const Option* FindOption(const std::string& name) {
  for (const Option& option : Options())
    if (name == option.name) return &option;
  return nullptr;
}

}  // namespace

CommandLineParse ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLineParse result;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    // No positional arguments are taken, so any word after "--" is an error, while a closing "--"
    // is accepted.
    if (word == "--") {
      if (i + 1 < arguments.size()) {
        result.error = "unexpected argument '" + arguments[i + 1] + "'";
        return result;
      }
      break;
    }
    std::string name;
    std::optional<std::string> inlineValue;
    if (word == "-h") {
      name = "help";
    } else if (word == "-V") {
      name = "version";
    } else if (word.rfind("--", 0) == 0 && word.size() > 2) {
      const std::size_t equals = word.find('=');
      // For "--width=640" equals is 7, so the name is the 5 characters from index 2 and the value
      // is "640". Only the first "=" splits: "--data=a=b" gives the folder "a=b".
      name = word.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
      if (equals != std::string::npos) inlineValue = word.substr(equals + 1);
    } else if (word.size() > 1 && word[0] == '-') {
      result.error = "unknown option '" + word + "'";
      return result;
    } else {
      // A lone "-" also ends up here, as the branch above wants at least one character after the
      // dash.
      result.error = "unexpected argument '" + word + "'";
      return result;
    }

    const Option* option = FindOption(name);
    if (option == nullptr) {
      result.error = "unknown option '--" + name + "'";
      return result;
    }
    std::string value;
    if (option->takesValue) {
      if (inlineValue) {
        value = *inlineValue;
      } else if (i + 1 < arguments.size()) {
        // The next word is taken whatever it looks like, which lets "--audio-offset -250" work;
        // advancing i keeps the loop from reading it again as an option.
        value = arguments[++i];
      } else {
        result.error = "--" + name + " needs a value";
        return result;
      }
    } else if (inlineValue) {
      // Even "--vsync=" is refused, because an empty text after "=" still counts as a value.
      result.error = "--" + name + " takes no value";
      return result;
    }
    // apply has filled in the error by now; fields set by earlier words stay in the line.
    if (!option->apply(result.line, value, result.error)) return result;
  }

  // A size is a pair: one side alone would leave the other to a guess.
  if (result.line.width.has_value() != result.line.height.has_value()) {
    // Compared after the loop, so the two may come in either order and with other options between
    // them.
    result.error = "--width and --height go together";
    return result;
  }
  // Reached only when every word was accepted, "--help" included: it does not cut the parse short.
  result.ok = true;
  return result;
}

std::string UsageText() {
  // The limits and defaults are plain text here, so a change to kLargestAudioOffsetMs or to the
  // search order in ChooseDataFolder has to be repeated by hand.
  return "Usage: tessary [OPTION]...\n"
         "Plays the Tessary demo: a start-up dialog, then the 136-second show with its soundtrack.\n"
         "Escape, closing the window or Ctrl-C ends it; F11 or Alt+Enter toggles fullscreen.\n"
         "\n"
         "  -h, --help            show this help and exit\n"
         "  -V, --version         show the version and exit\n"
         "      --width W         window or display width in pixels (with --height)\n"
         "      --height H        window or display height in pixels (with --width)\n"
         "      --fullscreen      fill the display (the default)\n"
         "      --windowed        a borderless window in the middle of the desktop\n"
         "      --vsync           wait for the display's refresh (the default)\n"
         "      --no-vsync        draw as fast as possible\n"
         "      --no-dialog       start at once with the options given, else the desktop size,\n"
         "                        fullscreen and v-sync\n"
         "      --audio-offset MS shift the music against the picture by MS milliseconds,\n"
         "                        -2000 to 2000, positive when the sound is heard late\n"
         "                        (default: $TESSARY_AUDIO_OFFSET_MS, else 0)\n"
         "      --start MS        begin the show MS milliseconds in, the music from there too\n"
         "      --data DIR        the folder with the show's data\n"
         "\n"
         "The options preset the start-up dialog, which remembers the last settings in\n"
         "$XDG_CONFIG_HOME/tessary/settings. The data folder is the first of: --data,\n"
         "$TESSARY_DATA, data/ in the current folder, data/ beside the program,\n"
         "../share/tessary/data beside the program (an installed copy).\n"
         "\n"
         "Exit status: 0 when the show ended or was ended by the user, 1 when it could not\n"
         "run, 2 for a wrong command line.\n";
}

std::string VersionText() { return std::string("tessary ") + TESSARY_VERSION + "\n"; }
