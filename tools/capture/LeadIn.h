// A quicker lead-in for short exports. The show has state (first entries into
// sections, effects that add up frame times), so a range is always reached by
// running the show from t = 0; by default every step of the export's rate is
// run. With a lead-in rate, the frames before the range run at that coarser
// rate instead, and the last step before the range is the export's own, so
// the first exported frame follows a normal frame step. Pictures that depend
// on how earlier frames were stepped may then differ slightly from a full run;
// the exported frames' times and the sound are exactly the same.
#pragma once

#include <vector>

#include "tools/capture/CaptureOptions.h"
#include "tools/capture/FrameRate.h"

// Replaces the frames before the first written one by frames on `leadIn`'s
// grid, keeping the export-rate frame right before the range.
void ApplyLeadInRate(std::vector<CaptureFrame>& frames, const FrameRate& leadIn);
