/*
 * Answers, by linear search, what a timed sprite does at a given moment.
 */
#include "fx/SpriteSchedule.h"

bool AnyIntervalContains(const std::vector<ShowInterval>& intervals, std::int64_t t) {
  for (const ShowInterval& interval : intervals) {
    if (interval.start <= t && t <= interval.end) return true;
  }
  return false;
}

const FadeKey* FindFadeKey(const std::vector<FadeKey>& keys, std::int64_t t) {
  for (const FadeKey& key : keys) {
    if (key.start <= t && t <= key.end) return &key;
  }
  return nullptr;
}

float FadeKeyValue(const FadeKey& key, std::int64_t t) {
  if (key.end == key.start) return key.from;
  // A key from 1 to 0 over 1000 to 3000 gives f = 0.25 at 1500, hence 0.75.
  const double f = static_cast<double>(t - key.start) / static_cast<double>(key.end - key.start);
  return static_cast<float>(key.from + (key.to - key.from) * f);
}
