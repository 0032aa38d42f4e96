#include "anim/TransformTrack.h"

#include <gtest/gtest.h>

#include <cmath>

#include "anim/InterpolationMode.h"

namespace {

TransformKey Key(std::int32_t frame, std::int32_t mode, float value) {
  TransformKey key;
  key.frame = frame;
  key.time = KeyTimeFromFrame(frame);
  key.interpolation = mode;
  key.position = D3DXVECTOR3(value, 2 * value, -value);
  key.rotation = D3DXVECTOR3(value, 0.0f, 0.0f);
  key.scale = D3DXVECTOR3(1.0f + value, 1.0f, 1.0f);
  return key;
}

TransformTrack Track(std::initializer_list<TransformKey> keys) {
  TransformTrack track;
  track.keys = keys;
  track.keyCount = static_cast<std::int32_t>(track.keys.size());
  return track;
}

struct Case {
  const char* what;
  std::int32_t mode0;  // interpolation code of the key at frame 0
  std::int64_t t;
  float expected;  // expected blend value between 0 (frame 0) and 100 (frame 10)
};

class TrackBlend : public testing::TestWithParam<Case> {};

TEST_P(TrackBlend, BlendsPositionRotationAndScaleAlike) {
  const Case& c = GetParam();
  TransformTrack track = Track({Key(0, c.mode0, 0.0f), Key(10, 1, 100.0f), Key(20, 1, 50.0f)});
  track.Evaluate(c.t);
  EXPECT_NEAR(track.position.x, c.expected, 1e-3f);
  EXPECT_NEAR(track.position.y, 2 * c.expected, 1e-3f);
  EXPECT_NEAR(track.position.z, -c.expected, 1e-3f);
  EXPECT_NEAR(track.rotation.x, c.expected, 1e-3f);
  EXPECT_NEAR(track.scale.x, 1.0f + c.expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Keys0And400Ms, TrackBlend,
    testing::Values(Case{"smooth midpoint", 1, 200, 50.0f}, Case{"smooth quarter", 1, 100, 15.625f},
                    Case{"linear quarter", 2, 100, 25.0f}, Case{"step holds the earlier key", 3, 399, 0.0f},
                    Case{"at the first key", 1, 0, 0.0f}, Case{"at the second key", 3, 400, 100.0f},
                    Case{"linear at 300", 2, 300, 75.0f}),
    [](const testing::TestParamInfo<Case>& info) {
      std::string name = info.param.what;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

TEST(TransformTrack, StepKeyHoldsItsSegmentEvenBeforeASmoothKey) {
  TransformTrack track = Track({Key(0, 3, 7.0f), Key(10, 1, 100.0f)});
  for (std::int64_t t : {1, 200, 399}) {
    track.Evaluate(t);
    EXPECT_EQ(track.position.x, 7.0f) << t;
  }
}

TEST(TransformTrack, UnknownCodeFreezesTheValuesOfItsSegment) {
  TransformTrack track = Track({Key(0, 2, 0.0f), Key(10, 9, 100.0f), Key(20, 2, 200.0f)});
  track.Evaluate(200);  // linear: 50
  EXPECT_NEAR(track.position.x, 50.0f, 1e-4f);
  track.Evaluate(500);  // segment of the unknown code: nothing is written
  EXPECT_NEAR(track.position.x, 50.0f, 1e-4f);
  track.Evaluate(700);
  EXPECT_NEAR(track.position.x, 50.0f, 1e-4f);
}

TEST(TransformTrack, HoldsTheNearestKeyWhereThereIsNoSegment) {
  // At and after the last key, the last key holds (instead of a zero-span blend).
  TransformTrack track = Track({Key(0, 1, 0.0f), Key(10, 2, 100.0f)});
  for (std::int64_t t : {400, 401, 100000}) {
    track.Evaluate(t);
    EXPECT_EQ(track.position.x, 100.0f) << t;
    EXPECT_TRUE(std::isfinite(track.scale.x));
  }
  // A single key holds its values (instead of leaving the scale at zero).
  TransformTrack single = Track({Key(5, 1, 3.0f)});
  single.Evaluate(0);
  EXPECT_EQ(single.position.x, 3.0f);
  EXPECT_EQ(single.scale.x, 4.0f);
  // A first key later than t holds the first key.
  TransformTrack late = Track({Key(10, 2, 8.0f), Key(20, 2, 9.0f)});
  late.Evaluate(100);
  EXPECT_EQ(late.position.x, 8.0f);
  late.Evaluate(-50);
  EXPECT_EQ(late.position.x, 8.0f);
}

TEST(TransformTrack, WithoutKeysNothingIsWritten) {
  TransformTrack track;
  track.position = D3DXVECTOR3(1, 2, 3);
  track.Evaluate(100);
  EXPECT_EQ(track.position, D3DXVECTOR3(1, 2, 3));
}

TEST(TransformTrack, KeyTimesCompareAsUnsigned) {
  // A negative frame is a huge unsigned time: it never ends a walk early.
  EXPECT_EQ(KeyTimeFromFrame(25), 1000);
  EXPECT_GT(KeyTimeForComparison(KeyTimeFromFrame(-1)), 4000000000LL);
  TransformTrack track = Track({Key(0, 2, 0.0f), Key(-1, 2, 100.0f)});
  track.Evaluate(1000);
  EXPECT_GT(track.position.x, 0.0f);
  EXPECT_LT(track.position.x, 0.001f);
}

}  // namespace
