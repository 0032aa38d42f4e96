// The swarm's rest positions and its animation modes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fx/MengerLayout.h"
#include "fx/SwarmModes.h"

namespace {

// Checks where the instances of the swarm rest and how each animation mode moves them. The layout
// tests compare the 20 offsets and some positions built from them with listed values, then make
// sure that no two instances share a cell. The mode tests fill a Swarm with those rest positions,
// apply a mode at a given time and compare the moved instances with their rest.
TEST(MengerLayout, LevelOneOffsetsInTheirOrder) {
  const D3DXVECTOR3 expected[20] = {
      {-1, -1, -1}, {0, -1, -1}, {1, -1, -1}, {-1, -1, 0}, {1, -1, 0}, {-1, -1, 1}, {0, -1, 1},
      {1, -1, 1},   {-1, 0, -1}, {1, 0, -1},  {-1, 0, 1},  {1, 0, 1},  {-1, 1, -1}, {0, 1, -1},
      {1, 1, -1},   {-1, 1, 0},  {1, 1, 0},   {-1, 1, 1},  {0, 1, 1},  {1, 1, 1}};
  for (int k = 0; k < 20; ++k) EXPECT_EQ(MengerOffset(k), expected[k]) << k;
}

struct RestCase {
  int n;
  D3DXVECTOR3 position;
};

TEST(MengerLayout, RestPositions) {
  // The instance number is read as three base-20 digits: the last picks an offset scaled by 9, the
  // middle one by 3, the first by 1. From the corner at -13, instance 1 therefore moves 9 in x, 20
  // moves 3 and 400 moves 1. Instance 7999 has the digits (19, 19, 19), which gives 9 + 3 + 1 = 13
  // on each axis.
  const RestCase cases[] = {
      {0, {-13, -13, -13}}, {1, {-4, -13, -13}}, {20, {-10, -13, -13}}, {400, {-12, -13, -13}},
      {7999, {13, 13, 13}}};
  for (const RestCase& c : cases) EXPECT_EQ(MengerRestPosition(c.n), c.position) << "instance " << c.n;
}

TEST(MengerLayout, EightThousandDistinctCellsWithinThirteen) {
  std::vector<int> seen(27 * 27 * 27, 0);
  for (int n = 0; n < kSwarmInstanceCount; ++n) {
    const D3DXVECTOR3 p = MengerRestPosition(n);
    // This must hold before the index is formed: shifted coordinates of 0 to 26 give cells 0 to
    // 19682, just inside the vector.
    for (float c : {p.x, p.y, p.z}) ASSERT_LE(std::fabs(c), 13.0f);
    const int cell = static_cast<int>((p.x + 13) + 27 * (p.y + 13) + 729 * (p.z + 13));
    ++seen[cell];
  }
  for (int count : seen) ASSERT_LE(count, 1);
}

struct Swarm {
  std::vector<D3DXVECTOR3> rest;
  std::vector<InstanceRecord> instances;
  Swarm() : rest(kSwarmInstanceCount), instances(kSwarmInstanceCount) {
    for (int n = 0; n < kSwarmInstanceCount; ++n) {
      rest[n] = MengerRestPosition(n);
      // The colour differs per channel, so a mode that writes more than the position is noticed.
      instances[n] = {rest[n], {0.5f, 0.25f, 0.125f, 0}, {1, 1, 1}};
    }
  }
  void Apply(int mode, std::int64_t t) { ApplySwarmMode(mode, t, rest.data(), instances.data(), kSwarmInstanceCount); }
};

struct ModeCase {
  int mode;
  double amplitude[3];
  double frequency[3];
};

const ModeCase kModes[] = {
    {1, {0, 0, 0.0025}, {5, 5, 5}},
    {2, {0, 0.005, 0.005}, {5, 5, 5}},
    {3, {0.001, 0.002, -0.003}, {30, -20, 10.14}},
};

TEST(SwarmModes, DigitNineteenSwingsByItsCubeAndTheOriginCellNeverMoves) {
  for (const ModeCase& m : kModes) {
    for (std::int64_t t : {std::int64_t{29000}, std::int64_t{33333}, std::int64_t{40999}}) {
      // A new swarm for each time keeps the offsets of the previous one out of the result.
      Swarm swarm;
      swarm.Apply(m.mode, t);
      const double x = t * 0.0001;
      const D3DXVECTOR3 got = swarm.instances[7999].position;  // i = j = l = 19
      const D3DXVECTOR3 rest = swarm.rest[7999];
      for (int axis = 0; axis < 3; ++axis) {
        // 6859 is 19 cubed, so mode 3 swings this instance by at most 0.001 * 6859 = 6.859 in x.
        const double offset = m.amplitude[axis] * 6859.0 * std::sin(m.frequency[axis] * x);
        EXPECT_NEAR(got[axis] - rest[axis], offset, 2e-3) << "mode " << m.mode << " axis " << axis << " t " << t;
      }
      // Digits (19, 0, 0): only the x swing applies.
      const D3DXVECTOR3 onlyI = swarm.instances[400 * 19].position;
      EXPECT_NEAR(onlyI.x - swarm.rest[400 * 19].x, m.amplitude[0] * 6859.0 * std::sin(m.frequency[0] * x), 2e-3);
      EXPECT_EQ(onlyI.y, swarm.rest[400 * 19].y);
      EXPECT_EQ(swarm.instances[0].position, swarm.rest[0]) << "i = j = l = 0 stays at rest";
      EXPECT_EQ(swarm.instances[7999].color, D3DXVECTOR4(0.5f, 0.25f, 0.125f, 0));
      EXPECT_EQ(swarm.instances[7999].scale, D3DXVECTOR3(1, 1, 1));
    }
  }
}

TEST(SwarmModes, ModeZeroRestoresUnknownModesLeaveAlone) {
  Swarm swarm;
  // The swarm has to be displaced first, or being left alone would look the same as being
  // restored.
  swarm.Apply(3, 31000);
  const D3DXVECTOR3 moved = swarm.instances[7999].position;
  ASSERT_NE(moved, swarm.rest[7999]);
  swarm.Apply(4, 50000);
  EXPECT_EQ(swarm.instances[7999].position, moved);
  swarm.Apply(-1, 50000);
  EXPECT_EQ(swarm.instances[7999].position, moved);
  swarm.Apply(0, 50000);
  for (int n = 0; n < kSwarmInstanceCount; ++n) ASSERT_EQ(swarm.instances[n].position, swarm.rest[n]);
}

}  // namespace
