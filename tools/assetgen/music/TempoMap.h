// The tempo map: the show's sync times are its anchors, each an exact
// downbeat with a whole number of beats to the next. Bars start on every
// anchor; a stretch whose beat count is not a multiple of four ends on a
// short bar.
//
// Inside a run of anchors the tempo ramps: every beat has its own length,
// chosen so that consecutive beats differ as little as possible while each
// stretch still fills its anchors' span exactly. Only at an anchor marked as
// a jump (a section start, where a riser or a stop hides it) may the tempo
// step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace music {

struct TempoAnchor {
  int64_t ms;         // show time of the downbeat
  int beats;          // beats until the next anchor (for the last: beats of the tail)
  bool jump = false;  // the tempo may step here instead of ramping through
};

class TempoMap {
 public:
  // Anchors in increasing time; the last one's beats run at tailBpm.
  TempoMap(std::vector<TempoAnchor> anchors, double tailBpm);

  // Show time in seconds of a (fractional) global beat; beat 0 is the first
  // anchor. Beats past the tail continue at the tail tempo.
  double Seconds(double beat) const;
  // Global beat number of the anchor at `ms`; -1 when `ms` is no anchor.
  int BeatOfAnchor(int64_t ms) const;
  // Global beat of the last anchor at or before `beat` (0 before the first).
  int AnchorBeatBefore(double beat) const;
  // Tempo of the beat that contains `beat`.
  double BpmAt(double beat) const;
  const std::vector<TempoAnchor>& Anchors() const { return anchors_; }
  int TotalBeats() const { return firstBeat_.back() + anchors_.back().beats; }

 private:
  // Beat lengths of the anchors [first, last) as one smooth ramp.
  void Ramp(size_t first, size_t last);

  std::vector<TempoAnchor> anchors_;
  std::vector<int> firstBeat_;     // global beat of each anchor
  std::vector<double> beatStart_;  // seconds at each beat before the tail, and at the tail
  double tailBpm_;
};

}  // namespace music
