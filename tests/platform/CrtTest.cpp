/*
 * Checks the small runtime replacements against literal expected results: the random sequence, the
 * clock, bounded wide-to-narrow conversion, and the turning of data names into paths. The
 * generator's seed, the virtual clock and the data folder are state that outlives a call, so the
 * tests set them before reading, and the clock and folder tests reset them at the end. The path
 * tests compare strings only, except the last, which tries to open two names that must fail.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/crt/DataPath.h"
#include "platform/crt/Rand.h"
#include "platform/crt/Time.h"
#include "platform/crt/WideText.h"
#include "platform/win32/Clock.h"

namespace {

// The first draws of the Windows runtime's generator, as a program built with
// it prints them.
TEST(Rand, MatchesTheWindowsRuntimeSequence) {
  struct Case {
    unsigned seed;
    int expected[10];
  };
  const Case cases[] = {
      {1, {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464}},
      {1337, {4404, 25954, 17763, 29679, 4113, 18955, 8176, 17911, 814, 2645}},
  };
  for (const Case& c : cases) {
    crt::srand(c.seed);
    // Ten draws follow one seeding, so a wrong step early on also shows in the draws after it.
    for (int expected : c.expected) EXPECT_EQ(crt::rand(), expected) << "seed " << c.seed;
  }
}

TEST(Rand, StaysWithinItsRangeAndReseedsExactly) {
  crt::srand(7);
  int first[100];
  for (int& v : first) {
    v = crt::rand();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, crt::kRandMax);
  }
  // Seeding again with 7 must replay all hundred draws, so srand has to reset the generator's
  // whole state.
  crt::srand(7);
  for (int v : first) EXPECT_EQ(crt::rand(), v);
}

TEST(Time, ReadsTheVirtualClockWhileItIsOn) {
  platform::SetVirtualClockMilliseconds(42'750);
  crt::time_t out = 0;
  // 42,750 ms gives 42 whole seconds: the fraction is dropped, where rounding would give 43. The
  // same value goes out through the pointer.
  EXPECT_EQ(crt::time(&out), 42);
  EXPECT_EQ(out, 42);
  platform::DisableVirtualClock();
  EXPECT_GT(crt::time(nullptr), 1'600'000'000);
}

TEST(WideText, ConvertsBoundedAsTheWindowsRuntimeDoes) {
  char buffer[8];
  std::size_t converted = 0;
  EXPECT_EQ(crt::wcstombs_s(&converted, buffer, sizeof buffer, L"llvm", 8), 0);
  EXPECT_STREQ(buffer, "llvm");
  // The count includes the terminator: four letters and one zero byte.
  EXPECT_EQ(converted, 5u);

  // Seven characters and the terminator fill the buffer; eight do not fit.
  EXPECT_EQ(crt::wcstombs_s(nullptr, buffer, sizeof buffer, L"1234567", 8), 0);
  EXPECT_EQ(crt::wcstombs_s(nullptr, buffer, sizeof buffer, L"12345678", 8), crt::kERANGE);
  // The failed call empties the buffer, so the "1234567" of the call before is gone.
  EXPECT_STREQ(buffer, "");

  // Count limits the bytes converted.
  EXPECT_EQ(crt::wcstombs_s(nullptr, buffer, sizeof buffer, L"abcdef", 3), 0);
  EXPECT_STREQ(buffer, "abc");

  // With kTruncate a long text is cut instead of refused: seven of the ten letters and the
  // terminator fill the eight bytes, and the result is still 0.
  EXPECT_EQ(crt::wcstombs_s(nullptr, buffer, sizeof buffer, L"abcdefghij", crt::kTruncate), 0);
  EXPECT_STREQ(buffer, "abcdefg");

  EXPECT_EQ(crt::wcstombs_s(nullptr, buffer, sizeof buffer, L"caf\u00e9", 8), 0);
  // U+00E9 becomes the single byte 0xE9. The cast matters where char is signed, since the byte
  // would then compare as -23. U+4E2D has no such byte and is refused below.
  EXPECT_EQ(static_cast<unsigned char>(buffer[3]), 0xE9);
  EXPECT_EQ(crt::wcstombs_s(nullptr, buffer, sizeof buffer, L"\u4e2d", 8), crt::kEILSEQ);
  EXPECT_EQ(crt::wcstombs_s(nullptr, nullptr, 0, L"x", 1), crt::kEINVAL);
}

TEST(DataPath, AcceptsNamesUnderDataAndRefusesEverythingElse) {
  struct Case {
    const wchar_t* name;
    const char* expected;  // null: refused
  };
  // Accepted names get forward slashes and UTF-8, so U+00E9 becomes the two bytes C3 A9. Dot
  // parts, doubled separators, colons, absolute paths and another case of "data" are refused.
  const Case cases[] = {
      {L"data\\music.mp3", "data/music.mp3"},
      {L"data\\jupiter.c4e", "data/jupiter.c4e"},
      {L"data\\maps\\rock.jpg", "data/maps/rock.jpg"},
      {L"data/forward.png", "data/forward.png"},
      {L"data\\caf\u00e9.png", "data/caf\xc3\xa9.png"},
      {L"data\\..\\secret", nullptr},
      {L"data\\maps\\..\\..\\x", nullptr},
      {L"data\\..", nullptr},
      {L"data\\.", nullptr},
      {L"data\\", nullptr},
      {L"data\\\\x", nullptr},
      {L"data\\c:\\windows", nullptr},
      {L"data\\a:stream", nullptr},
      {L"\\etc\\passwd", nullptr},
      {L"/etc/passwd", nullptr},
      {L"C:\\data\\x", nullptr},
      {L"other\\x", nullptr},
      {L"data", nullptr},
      {L"", nullptr},
      {L"Data\\x", nullptr},
  };
  for (const Case& c : cases) {
    const auto path = platform::ResolveDataPath(c.name);
    if (c.expected == nullptr) {
      EXPECT_FALSE(path.has_value()) << "accepted " << std::string(path.value_or(""));
    } else {
      // ASSERT stops here on a refusal, so the next line never dereferences an empty result.
      ASSERT_TRUE(path.has_value()) << c.expected;
      EXPECT_EQ(*path, c.expected);
    }
  }
  EXPECT_FALSE(platform::ResolveDataPath(static_cast<const wchar_t*>(nullptr)).has_value());
}

// A data folder chosen elsewhere (an installed one, --data) takes the place of
// "data" and nothing else: names still cannot leave it.
TEST(DataPath, AChosenFolderStandsForDataAndStillRefusesEscapes) {
  platform::SetDataFolder("/usr/share/tessary/data");
  EXPECT_EQ(platform::ResolveDataPath(L"data\\music.mp3").value_or(""), "/usr/share/tessary/data/music.mp3");
  EXPECT_EQ(platform::ResolveDataPath(L"data\\maps\\rock.jpg").value_or(""), "/usr/share/tessary/data/maps/rock.jpg");
  EXPECT_FALSE(platform::ResolveDataPath(L"data\\..\\secret").has_value());
  // An absolute name is refused even when it points inside the chosen folder.
  EXPECT_FALSE(platform::ResolveDataPath(L"/usr/share/tessary/data/x").has_value());
  EXPECT_FALSE(platform::ResolveDataPath(L"other\\x").has_value());
  // The folder is shared by the whole process, so the default must be back before another test
  // resolves a name.
  platform::SetDataFolder("");
  EXPECT_EQ(platform::DataFolder(), "data");
  EXPECT_EQ(platform::ResolveDataPath(L"data\\music.mp3").value_or(""), "data/music.mp3");
}

TEST(DataPath, ARefusedNameOpensNothing) {
  std::ifstream stream;
  EXPECT_FALSE(platform::OpenDataFile(L"data\\..\\CMakeLists.txt", stream));
  // This name keeps the path rules, so it is the missing file that makes the open fail.
  EXPECT_FALSE(platform::OpenDataFile(L"data\\no-such-file", stream));
}

}  // namespace
