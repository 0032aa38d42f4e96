// The tempo map: the show's sync times are its anchors, each an exact
// downbeat, and the beats between two anchors are spread evenly. Bars start on
// every anchor; a stretch whose beat count is not a multiple of four ends on a
// short bar.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace music {

struct TempoAnchor {
  int64_t ms;  // show time of the downbeat
  int beats;   // beats until the next anchor (for the last: beats of the tail)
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
  // Tempo of the stretch that starts at anchor `index`.
  double Bpm(size_t index) const;
  const std::vector<TempoAnchor>& Anchors() const { return anchors_; }
  int TotalBeats() const { return firstBeat_.back() + anchors_.back().beats; }

 private:
  std::vector<TempoAnchor> anchors_;
  std::vector<int> firstBeat_;  // global beat of each anchor
  double tailBpm_;
};

}  // namespace music
