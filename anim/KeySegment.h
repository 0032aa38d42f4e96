// Where a time falls in an ordered list of keys: the segment search shared by
// transform tracks and vertex animation.
#pragma once

#include <cstddef>
#include <cstdint>

#include "anim/InterpolationMode.h"

struct KeySegment {
  enum class Kind {
    Nothing,  // no keys: nothing is written
    Hold,     // the values of key k0 stand as they are
    Blend,    // blend k0 towards k1 by s with k0's interpolation code
  };
  Kind kind = Kind::Nothing;
  std::size_t k0 = 0;
  std::size_t k1 = 0;
  float s = 0.0f;
};

// The first key whose time is later than t ends the walk and the key before it
// starts the segment. Where there is no such segment the nearest key is held:
// a single key, a first key later than t, and every t at or after the last key
// (which would otherwise blend over a zero time span). `timeOf(i)` returns the
// 32-bit time of key i.
template <class TimeOf>
KeySegment FindKeySegment(std::size_t count, std::int64_t t, TimeOf timeOf) {
  KeySegment segment;
  if (count == 0) return segment;
  segment.kind = KeySegment::Kind::Hold;
  std::size_t later = 0;
  while (later < count && KeyTimeForComparison(timeOf(later)) <= t) ++later;
  if (later == count) {
    segment.k0 = segment.k1 = count - 1;
    return segment;
  }
  if (later == 0) return segment;  // k0 = k1 = 0
  segment.kind = KeySegment::Kind::Blend;
  segment.k0 = later - 1;
  segment.k1 = later;
  const std::int64_t start = KeyTimeForComparison(timeOf(segment.k0));
  const std::int64_t end = KeyTimeForComparison(timeOf(segment.k1));
  // start <= t < end, so the span is positive and s lies in [0, 1).
  segment.s = static_cast<float>(static_cast<double>(t - start) / static_cast<double>(end - start));
  return segment;
}
