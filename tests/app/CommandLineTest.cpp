// The command line as tessary reads it: every option, both GNU spellings of a
// value, and each way a line is wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

// Hands ready-split words to ParseCommandLine and judges the CommandLineParse that comes back. One
// table covers accepted and refused lines, comparing the ok flag and, for a refused line, a part
// of the error text. The other tests look inside the parsed line, where a value that was not given
// stays empty instead of taking a default, and at the usage and version texts.
struct Case {
  const char* what;
  std::vector<std::string> words;
  bool ok;
  const char* error;  // part of the message when not ok
};

TEST(CommandLine, ValidLinesAndTheirErrors) {
  // The words exclude the program's name, so an empty list is a valid line. Limits are inclusive:
  // start 136000 passes and 136001 fails, and height 16385 is one past the largest. The word after
  // --audio-offset is its value even when it begins with a dash, as -120 does. "--data=" does
  // carry a value, an empty one, so its message differs from that of a bare --width. The
  // twenty-digit start must be refused, not wrapped or cut down into range.
  const Case cases[] = {
      {"nothing", {}, true, ""},
      {"help", {"--help"}, true, ""},
      {"short help", {"-h"}, true, ""},
      {"version", {"--version"}, true, ""},
      {"short version", {"-V"}, true, ""},
      {"a size", {"--width", "640", "--height", "360"}, true, ""},
      {"a size after =", {"--width=640", "--height=360"}, true, ""},
      {"windowed without v-sync", {"--windowed", "--no-vsync"}, true, ""},
      {"fullscreen with v-sync", {"--fullscreen", "--vsync"}, true, ""},
      {"no dialog", {"--no-dialog"}, true, ""},
      {"audio offset", {"--audio-offset", "-120"}, true, ""},
      {"start", {"--start", "48900"}, true, ""},
      {"start at the last frame", {"--start", "136000"}, true, ""},
      {"data", {"--data", "/opt/tessary/data"}, true, ""},
      {"options end", {"--no-dialog", "--"}, true, ""},
      {"unknown long option", {"--bogus"}, false, "unknown option '--bogus'"},
      {"unknown short option", {"-x"}, false, "unknown option '-x'"},
      {"a word that is no option", {"fullscreen"}, false, "unexpected argument 'fullscreen'"},
      {"a word after --", {"--", "x"}, false, "unexpected argument 'x'"},
      {"a missing value", {"--width"}, false, "--width needs a value"},
      {"a value for a switch", {"--windowed=yes"}, false, "--windowed takes no value"},
      {"width alone", {"--width", "640"}, false, "--width and --height go together"},
      {"height alone", {"--height", "360"}, false, "--width and --height go together"},
      {"zero width", {"--width", "0", "--height", "360"}, false, "--width takes a whole number from 1 to 16384"},
      {"huge height", {"--width", "640", "--height", "16385"}, false, "--height takes a whole number"},
      {"not a number", {"--width", "wide", "--height", "360"}, false, "not 'wide'"},
      {"trailing text", {"--width", "640px", "--height", "360"}, false, "not '640px'"},
      {"a fraction", {"--start", "1.5"}, false, "--start takes a whole number from 0 to 136000"},
      {"a negative start", {"--start", "-1"}, false, "--start takes"},
      {"after the show", {"--start", "136001"}, false, "--start takes"},
      {"an offset too far", {"--audio-offset", "5000"}, false, "--audio-offset takes a whole number from -2000"},
      {"an empty data folder", {"--data="}, false, "--data takes a folder"},
      {"a number too long for 64 bits", {"--start", "99999999999999999999"}, false, "--start takes"},
  };
  for (const Case& c : cases) {
    // The rows share the same expectations, so this label is what tells which one failed.
    SCOPED_TRACE(c.what);
    const CommandLineParse parse = ParseCommandLine(c.words);
    EXPECT_EQ(parse.ok, c.ok) << parse.error;
    if (!c.ok) {
      // A substring match: the row fixes only the part that matters, such as "not '640px'", and
      // the rest of the message may be reworded.
      EXPECT_NE(parse.error.find(c.error), std::string::npos) << parse.error;
    }
  }
}

// Mixes the two spellings in one line, "--width 800" and "--height=600", so a value read the wrong
// way would shift the words after it.
TEST(CommandLine, ValuesReachTheirFields) {
  const CommandLineParse parse =
      ParseCommandLine({"--width", "800", "--height=600", "--windowed", "--no-vsync", "--no-dialog", "--audio-offset",
                        "35", "--start", "44000", "--data", "here"});
  ASSERT_TRUE(parse.ok) << parse.error;
  const CommandLine& line = parse.line;
  EXPECT_EQ(line.width, 800);
  EXPECT_EQ(line.height, 600);
  // Compared with false instead of tested as a condition: as a condition the field tells whether a
  // choice was made, not which one.
  EXPECT_EQ(line.fullscreen, false);
  EXPECT_EQ(line.vsync, false);
  EXPECT_TRUE(line.noDialog);
  EXPECT_EQ(line.audioOffsetMs, 35);
  EXPECT_EQ(line.startMs, 44000);
  EXPECT_EQ(line.dataFolder, "here");
  EXPECT_FALSE(line.help);
  EXPECT_FALSE(line.version);
}

TEST(CommandLine, NothingGivenLeavesEveryChoiceOpen) {
  const CommandLineParse parse = ParseCommandLine({});
  ASSERT_TRUE(parse.ok);
  // Each operand asks whether a value is present. A parser that filled in a default, even a start
  // of 0, would fail here.
  EXPECT_FALSE(parse.line.width || parse.line.height || parse.line.fullscreen || parse.line.vsync ||
               parse.line.audioOffsetMs || parse.line.startMs || parse.line.dataFolder);
  EXPECT_FALSE(parse.line.noDialog);
}

// Opposite switches are no error: both set the same field, so "--windowed --fullscreen" ends as
// true and the reverse order as false.
TEST(CommandLine, TheLastOfTwoOppositeSwitchesWins) {
  EXPECT_EQ(ParseCommandLine({"--windowed", "--fullscreen"}).line.fullscreen, true);
  EXPECT_EQ(ParseCommandLine({"--fullscreen", "--windowed"}).line.fullscreen, false);
  EXPECT_EQ(ParseCommandLine({"--no-vsync", "--vsync"}).line.vsync, true);
}

TEST(CommandLine, UsageNamesEveryOption) {
  const std::string usage = UsageText();
  // Finding --vsync is a check of its own: "--no-vsync" has a single dash before "vsync" and
  // cannot satisfy it.
  for (const char* option : {"--help", "--version", "--width", "--height", "--fullscreen", "--windowed", "--vsync",
                             "--no-vsync", "--no-dialog", "--audio-offset", "--start", "--data"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  // With position 0, rfind can match only at the very start, which makes this a prefix test that
  // includes the space.
  EXPECT_EQ(VersionText().rfind("tessary ", 0), 0u);
}

}  // namespace
