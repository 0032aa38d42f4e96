// When a timed overlay is drawn and with what fade value: show intervals and
// fade keys on the show clock, both with inclusive ends, first key wins.
#pragma once

#include <cstdint>
#include <vector>

struct ShowInterval {
  std::int64_t start;
  std::int64_t end;
};
static_assert(sizeof(ShowInterval) == 16);

struct FadeKey {
  std::int64_t start;
  std::int64_t end;
  float from;
  float to;
};
static_assert(sizeof(FadeKey) == 24);

// True when some interval has start <= t <= end.
bool AnyIntervalContains(const std::vector<ShowInterval>& intervals, std::int64_t t);

// The first key in list order with start <= t <= end, or null.
const FadeKey* FindFadeKey(const std::vector<FadeKey>& keys, std::int64_t t);

// from + (to - from) * (t - start) / (end - start). A key with end == start
// (never added by the show) yields `from` instead of dividing by zero.
float FadeKeyValue(const FadeKey& key, std::int64_t t);
