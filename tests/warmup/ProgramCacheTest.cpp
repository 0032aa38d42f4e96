// The program cache: a program built once is loaded from its file by the next
// start, and an entry that is damaged, cut short, made by another driver or
// for another source is refused, compiled anew and written over.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/d3d11/ProgramCache.h"
#include "tests/d3d11/D3D11TestSupport.h"

namespace {

namespace fs = std::filesystem;
using d3d11::ProgramCache;
using Outcome = ProgramCache::Outcome;

const std::string kPixel =
    "#version 450\nlayout(location = 0) out vec4 colour;\nlayout(binding = 0, std140) uniform Tint { vec4 tint; };\n"
    "void main() { colour = tint * 0.5; }\n";
const std::string kOtherPixel =
    "#version 450\nlayout(location = 0) out vec4 colour;\nvoid main() { colour = vec4(1.0, 0.0, 0.0, 1.0); }\n";

std::vector<char> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void WriteAll(const std::string& path, const std::vector<char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

// What a program shows of itself: linked, separable, its uniform block.
void ExpectUsable(GLuint program) {
  ASSERT_NE(program, 0u);
  GLint linked = 0, separable = 0, blocks = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  glGetProgramiv(program, GL_PROGRAM_SEPARABLE, &separable);
  glGetProgramiv(program, GL_ACTIVE_UNIFORM_BLOCKS, &blocks);
  EXPECT_EQ(linked, GL_TRUE);
  EXPECT_EQ(separable, GL_TRUE);
  EXPECT_EQ(blocks, 1);
}

class ProgramCacheTest : public d3d11test::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    char name[] = "/tmp/tessary-programs-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    root = name;
    folder = (root / "tessary" / "programs").string();
  }
  void TearDown() override {
    fs::remove_all(root);
    DeviceTest::TearDown();
  }
  // A fresh cache on the folder, as the next start has.
  GLuint Build(const std::string& glsl, Outcome* outcome) {
    ProgramCache cache(folder);
    EXPECT_TRUE(cache.Enabled()) << "the driver has no program binary format";
    std::string log;
    const GLuint program = cache.Build(GL_FRAGMENT_SHADER, glsl, &log);
    *outcome = cache.LastOutcome();
    programs.push_back(program);
    return program;
  }
  std::string Entry(const std::string& glsl) { return ProgramCache(folder).EntryPath(GL_FRAGMENT_SHADER, glsl); }

  fs::path root;
  std::string folder;
  std::vector<GLuint> programs;
};

TEST_F(ProgramCacheTest, TheSecondBuildLoadsWhatTheFirstStored) {
  Outcome outcome{};
  ExpectUsable(Build(kPixel, &outcome));
  EXPECT_EQ(outcome, Outcome::Compiled);
  ASSERT_TRUE(fs::exists(Entry(kPixel)));
  ExpectUsable(Build(kPixel, &outcome));
  EXPECT_EQ(outcome, Outcome::Loaded);
  // Another source has an entry of its own.
  Build(kOtherPixel, &outcome);
  EXPECT_EQ(outcome, Outcome::Compiled);
  EXPECT_NE(Entry(kPixel), Entry(kOtherPixel));
  for (GLuint p : programs) glDeleteProgram(p);
}

// Every damage is refused, the program still comes (compiled), and the entry
// is written anew so that the start after loads it.
TEST_F(ProgramCacheTest, ADamagedOrForeignEntryIsRefusedAndRebuilt) {
  Outcome outcome{};
  Build(kPixel, &outcome);
  const std::string path = Entry(kPixel);
  const std::vector<char> good = ReadAll(path);
  ASSERT_GT(good.size(), 64u);
  Build(kOtherPixel, &outcome);
  const std::vector<char> other = ReadAll(Entry(kOtherPixel));

  struct Case {
    const char* name;
    std::function<std::vector<char>()> damage;
  };
  const Case cases[] = {
      {"empty", [] { return std::vector<char>(); }},
      {"cut in half", [&] { return std::vector<char>(good.begin(), good.begin() + long(good.size() / 2)); }},
      {"one byte short", [&] { return std::vector<char>(good.begin(), good.end() - 1); }},
      {"a flipped bit in the binary",
       [&] {
         std::vector<char> b = good;
         b[b.size() / 2] ^= 0x10;
         return b;
       }},
      {"garbage", [&] { return std::vector<char>(good.size(), '\x5a'); }},
      {"another source's entry", [&] { return other; }},
      {"another driver",
       [&] {
         // The driver string starts after the magic and its length; change
         // one letter and seal the checksum again, as another machine's
         // valid entry would be.
         std::vector<char> b = good;
         b[8 + 4] ^= 0x01;
         const std::uint64_t sum = d3d11::Fnv64(b.data(), b.size() - 8);
         std::memcpy(b.data() + b.size() - 8, &sum, 8);
         return b;
       }},
  };
  for (const Case& c : cases) {
    WriteAll(path, c.damage());
    ExpectUsable(Build(kPixel, &outcome));
    EXPECT_EQ(outcome, Outcome::Refused) << c.name;
    Build(kPixel, &outcome);
    EXPECT_EQ(outcome, Outcome::Loaded) << c.name << ": not rewritten";
  }
  for (GLuint p : programs) glDeleteProgram(p);
}

TEST_F(ProgramCacheTest, ASourceThatDoesNotCompileGivesItsLogAndNoEntry) {
  ProgramCache cache(folder);
  std::string log;
  const std::string broken = "#version 450\nvoid main() { undefined_thing(); }\n";
  EXPECT_EQ(cache.Build(GL_FRAGMENT_SHADER, broken, &log), 0u);
  EXPECT_NE(log.find("undefined_thing"), std::string::npos) << log;
  EXPECT_FALSE(fs::exists(cache.EntryPath(GL_FRAGMENT_SHADER, broken)));
}

TEST(ProgramCacheFolder, FollowsTheBaseDirectoryRules) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/x/cache", "/home/u", "/x/cache/tessary/programs"},
      {"relative/cache", "/home/u", "/home/u/.cache/tessary/programs"},  // relative: ignored
      {nullptr, "/home/u", "/home/u/.cache/tessary/programs"},
      {nullptr, nullptr, ""},  // nowhere to keep it: off
  };
  const char* savedXdg = std::getenv("XDG_CACHE_HOME");
  const char* savedHome = std::getenv("HOME");
  const std::string xdg = savedXdg ? savedXdg : "", home = savedHome ? savedHome : "";
  for (const Case& c : cases) {
    c.xdg ? setenv("XDG_CACHE_HOME", c.xdg, 1) : unsetenv("XDG_CACHE_HOME");
    c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
    EXPECT_EQ(ProgramCache::DefaultFolder(), c.expected) << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
  }
  savedXdg ? setenv("XDG_CACHE_HOME", xdg.c_str(), 1) : unsetenv("XDG_CACHE_HOME");
  savedHome ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
}

}  // namespace
