/*
 * Rebuilds the frame list with coarser unwritten steps up to the last one before the range; a list
 * with no written frame, or starting with one, stays as it is.
 */
#include "tools/capture/LeadIn.h"

#include <algorithm>

void ApplyLeadInRate(std::vector<CaptureFrame>& frames, const FrameRate& leadIn) {
  const auto first = std::find_if(frames.begin(), frames.end(), [](const CaptureFrame& f) { return f.write; });
  if (first == frames.end() || first == frames.begin()) return;
  // The export-rate step right before the range stays.
  const auto kept = first - 1;
  std::vector<CaptureFrame> out;
  // Strictly before, so no time is run twice.
  for (std::int64_t k = 0; FrameTimeUs(leadIn, k) < kept->clockMicroseconds; ++k) {
    out.push_back(CaptureFrame{FrameTimeUs(leadIn, k), false, {}});
  }
  out.insert(out.end(), kept, frames.end());
  frames = std::move(out);
}
