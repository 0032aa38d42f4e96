// The closed curves the tracers lay their points on: sums of sines of
// multiples of one angle that runs once round the circle over the points.
#pragma once

#include "fx/BillboardVertex.h"
#include "fx/CurveSettings.h"

// Restarts the process-wide random sequence from seed 1337 (every tracer does
// on creation, so all later draws of the show come from that fixed sequence),
// then fills `points[0 .. count)` for curve type 9, 10 or 11: position, the
// settings' point size and the type's colour gradient. Other types leave the
// points untouched.
void GenerateCurve(const CurveSettings& settings, BillboardVertex* points, int count);
