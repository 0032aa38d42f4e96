// The warm-up table holds every variant the whole show draws: the show is
// played headless from the loading to its last frame with every draw noted,
// and no frame may draw a variant the warm-up did not. Mesa's no-op driver
// runs it: the variants are the program's own state, whichever driver draws.
// When this fails after a change of shaders, states or effects, write the
// table again: drawlist --write demo/ShowDrawVariants.cpp
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tools/drawlist/ShowDrawRecorder.h"

namespace {

TEST(ShowWarmUpCoverage, NoFrameOfTheShowDrawsAVariantTheWarmUpMissed) {
  for (const char* file : {"alien.c4e", "balls.c4e", "jupiter.c4e", "blob.c4e", "greeble.c4e", "mengerL1.c4o"})
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path("data") / file))
        << "data/" << file << " is missing: the release build generates the show's content";
  setenv("GALLIUM_NOOP", "1", 1);
  // The table's own size, and one whose render targets have power-of-two
  // widths (1024, 256) where the table's have none.
  for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    const ShowDrawRecord record = RecordShowDraws(width, height, 2);
    ASSERT_TRUE(record.ok) << record.error;
    EXPECT_GT(record.frameCount, 250);
    EXPECT_FALSE(record.frames.empty());
    EXPECT_EQ(record.warm.missing, 0) << "table variants whose shaders the show no longer makes";
    EXPECT_EQ(record.warm.warmed, record.warm.expected);
    std::string unwarmed;
    for (const d3d11::DrawVariant& v : record.unwarmed) unwarmed += v.ToText() + "\n";
    EXPECT_TRUE(record.unwarmed.empty()) << record.unwarmed.size()
                                         << " variants drawn but not warmed; run drawlist --write "
                                            "demo/ShowDrawVariants.cpp\n"
                                         << unwarmed;
  }
}

}  // namespace
