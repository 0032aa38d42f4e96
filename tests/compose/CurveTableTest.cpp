// The per-draw curve and jitter table: values for a known clock and seed, the
// flat table at elapsed 0, and the counts the table cannot hold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "gfx/CurveTable.h"
#include "platform/crt/Rand.h"

namespace {

// The Windows runtime's generator, written out here so the test does not lean
// on the code it checks.
struct ReferenceRand {
  std::uint32_t state;
  int Next() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
  }
};

struct Expected {
  double x, w;
};

std::vector<Expected> ReferenceTable(int n, std::int32_t elapsedMs, unsigned seed) {
  ReferenceRand rng{seed};
  const double base = std::sin(elapsedMs * 0.001) * 0.005;
  std::vector<Expected> out(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) out[i].x = std::pow((n - i) * base, 4.0);
  for (int i = 0; i < n; ++i) {
    const double v = base * (n - i);
    const double u = rng.Next() * v / 32767.0;
    out[i].w = std::pow(u, 4.0) * 0.4;
  }
  return out;
}

std::vector<CurveEntry> Filled(float value) {
  return std::vector<CurveEntry>(kCurveTableEntries, CurveEntry{value, value, value, value});
}

TEST(CurveTable, MatchesTheFormulaForAKnownClockAndSeed) {
  struct Case {
    int n;
    std::int32_t elapsedMs;
    unsigned seed;
  };
  // sin(1.0) > 0, sin(4.2) < 0 (an even power keeps both positive), a wide target.
  for (const Case c : {Case{16, 1000, 1337}, Case{320, 4200, 7}, Case{1280, 48900, 1}}) {
    SCOPED_TRACE(c.n);
    std::vector<CurveEntry> table = Filled(-1.0f);
    crt::srand(c.seed);
    ASSERT_EQ(ComputeCurveTable(table.data(), c.n, c.elapsedMs), c.n);
    const std::vector<Expected> expected = ReferenceTable(c.n, c.elapsedMs, c.seed);
    for (int i = 0; i < c.n; ++i) {
      EXPECT_NEAR(table[i].x, expected[i].x, 1e-4 * expected[i].x + 1e-30) << i;
      EXPECT_NEAR(table[i].w, expected[i].w, 1e-4 * expected[i].w + 1e-30) << i;
      EXPECT_EQ(table[i].y, 0.0f);
      EXPECT_EQ(table[i].z, 0.0f);
      // The jitter never exceeds 0.4 of the falloff.
      EXPECT_LE(table[i].w, 0.4f * table[i].x * 1.0001f + 1e-30f);
    }
    // Entries past the count keep what they had.
    EXPECT_EQ(table[c.n].x, -1.0f);
    // Exactly n values were drawn from the shared generator.
    ReferenceRand after{c.seed};
    for (int i = 0; i < c.n; ++i) after.Next();
    EXPECT_EQ(crt::rand(), after.Next());
  }
}

TEST(CurveTable, FallsOffFromTheFirstEntry) {
  std::vector<CurveEntry> table = Filled(0.0f);
  crt::srand(3);
  ComputeCurveTable(table.data(), 64, 1500);
  for (int i = 1; i < 64; ++i) EXPECT_LT(table[i].x, table[i - 1].x) << i;
  EXPECT_GT(table[0].x, 0.0f);
}

TEST(CurveTable, IsFlatAtElapsedZeroButStillAdvancesTheGenerator) {
  std::vector<CurveEntry> table = Filled(5.0f);
  crt::srand(99);
  ASSERT_EQ(ComputeCurveTable(table.data(), 100, 0), 100);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(table[i].x, 0.0f) << i;
    EXPECT_EQ(table[i].w, 0.0f) << i;
  }
  ReferenceRand after{99};
  for (int i = 0; i < 100; ++i) after.Next();
  EXPECT_EQ(crt::rand(), after.Next());
}

TEST(CurveTable, CountsOutsideTheTable) {
  struct Case {
    std::int32_t requested;
    int written;
  };
  for (const Case c : {Case{0, 0}, Case{-5, 0}, Case{4096, 4096}, Case{4097, 4096},
                       Case{7680, 4096}}) {
    SCOPED_TRACE(c.requested);
    std::vector<CurveEntry> table = Filled(-2.0f);
    crt::srand(5);
    EXPECT_EQ(ComputeCurveTable(table.data(), c.requested, 2500), c.written);
    EXPECT_EQ(ClampCurveCount(c.requested), c.written);
    if (c.written == 0) {
      for (const CurveEntry& e : table) ASSERT_EQ(e.x, -2.0f);
    } else {
      EXPECT_NE(table[kCurveTableEntries - 1].x, -2.0f);
    }
    ReferenceRand after{5};
    for (int i = 0; i < c.written; ++i) after.Next();
    EXPECT_EQ(crt::rand(), after.Next());
  }
}

}  // namespace
