// The progressive reveal of a tracer's points: each frame the revealed count
// grows by the frame time, the revealed points are re-sized and re-coloured
// as a gradient from the oldest (index 0, small) to the newest (large), and
// once every point is out the count starts again from zero.
#pragma once

#include <cstdint>

#include "fx/BillboardVertex.h"

// Advances `activeCount` for curve type 9, 10 or 11 (type 10 runs 1.5 times as
// fast) and rewrites the revealed points. `frameDeltaMs` and `elapsedMs` are
// the show timer's; other types change nothing.
void RevealCurve(int curveType, std::int64_t frameDeltaMs, std::int64_t elapsedMs, BillboardVertex* points,
                 int count, int& activeCount);
