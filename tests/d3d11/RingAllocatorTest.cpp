// Where write-discard chunks land in the upload ring: aligned for uniform
// buffers at the device's alignment (256 on many GPUs, 16 on llvmpipe, so the
// larger one is checked here), never straddling segments, wrapping round.
#include "platform/d3d11/RingAllocator.h"

#include <gtest/gtest.h>

namespace {

using d3d11::RingAllocator;

struct AlignmentCase {
  std::uint32_t segmentBytes, alignment;
};

class RingAlignmentTest : public ::testing::TestWithParam<AlignmentCase> {};

TEST_P(RingAlignmentTest, ChunksAreAlignedAndStayInsideOneSegment) {
  const AlignmentCase c = GetParam();
  RingAllocator ring(c.segmentBytes, 4, c.alignment);
  const std::uint32_t sizes[] = {192, 48, 65536, 16, 320000 % c.segmentBytes + 1, 36 * 100};
  for (int round = 0; round < 50; ++round)
    for (std::uint32_t size : sizes) {
      if (size > c.segmentBytes) continue;
      RingAllocator::Allocation a{};
      ASSERT_TRUE(ring.Allocate(size, &a));
      EXPECT_EQ(a.offset % c.alignment, 0u) << "size " << size;
      EXPECT_EQ(a.offset / c.segmentBytes, a.segment);
      EXPECT_LE(a.offset % c.segmentBytes + size, c.segmentBytes);
      EXPECT_LT(a.segment, 4u);
    }
}

INSTANTIATE_TEST_SUITE_P(Alignments, RingAlignmentTest,
                         ::testing::Values(AlignmentCase{1u << 20, 16}, AlignmentCase{1u << 20, 256},
                                           AlignmentCase{100000, 256},  // segments not a multiple of it
                                           AlignmentCase{1u << 20, 192}));

TEST(RingAllocatorTest, ReportsTheSegmentsItLeavesAndEnters) {
  RingAllocator ring(1024, 3, 256);
  RingAllocator::Allocation a{};
  ASSERT_TRUE(ring.Allocate(600, &a));
  EXPECT_EQ(a.entered, -1);
  ASSERT_TRUE(ring.Allocate(600, &a));  // does not fit behind the first: next segment
  EXPECT_EQ(a.left, 0);
  EXPECT_EQ(a.entered, 1);
  EXPECT_EQ(a.offset, 1024u);
  ASSERT_TRUE(ring.Allocate(600, &a));
  ASSERT_TRUE(ring.Allocate(600, &a));  // round to segment 0 again
  EXPECT_EQ(a.left, 2);
  EXPECT_EQ(a.entered, 0);
  EXPECT_EQ(a.offset, 0u);
  EXPECT_FALSE(ring.Allocate(1025, &a));  // larger than a segment
}

}  // namespace
