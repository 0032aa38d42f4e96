// Times written as milliseconds and turned into seconds by cues::Seconds
// give the very doubles that the same times written as decimal seconds did,
// so tables may move from one unit to the other without changing a sample.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "show/Cues.h"

namespace {

TEST(CueSeconds, MatchTheDecimalLiteralOfEveryMillisecondOfTheShow) {
  char literal[32];
  for (std::int64_t ms = 0; ms <= 2 * cues::kShowLastFrameMs; ++ms) {
    std::snprintf(literal, sizeof literal, "%lld.%03lld", static_cast<long long>(ms / 1000),
                  static_cast<long long>(ms % 1000));
    ASSERT_EQ(cues::Seconds(ms), std::strtod(literal, nullptr)) << literal;
  }
}

}  // namespace
