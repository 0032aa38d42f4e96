// Helpers the arrangement is written with: beats counted from the tempo
// map's anchors, chords, and compact pattern strings for drums, bass lines,
// acid lines, arpeggios and melodies.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/assetgen/music/Score.h"
#include "tools/assetgen/music/TempoMap.h"

namespace music {

// A chord: the bass root and the pad voicing (MIDI numbers).
struct Harmony {
  float root;
  std::vector<float> tones;
};

// A chord held over a stretch of beats.
struct ChordSpan {
  double beat;
  double beats;
  const Harmony* harmony;
};

// A melody note: offset and length in beats from the phrase start.
struct PhraseNote {
  double beat;
  double beats;
  float pitch;
};

class Composer {
 public:
  Composer(const TempoMap& map, Score& score) : map_(map), score_(score) {}

  Score& score() { return score_; }
  // Global beat of a sync time; the time must be an anchor of the map.
  double Beat(int64_t ms) const;
  double Time(double beat) const { return map_.Seconds(beat); }
  double Span(double beat, double beats) const { return Time(beat + beats) - Time(beat); }

  // Consecutive chords from `beat`, each lasting its given beats.
  std::vector<ChordSpan> Progression(double beat, const std::vector<std::pair<const Harmony*, double>>& chords) const;

  // Drums: one character per 16th, played from `from` until `to` (beats):
  // 'X' accent, 'x' normal, 'o' soft, '.' rest. Patterns count from the last
  // anchor, where every bar starts, so a short bar does not shift the next.
  void Drums(std::vector<Hit>& part, double from, double to, const char* pattern, float velocity = 1.0f);
  void Strike(std::vector<Hit>& part, double beat, float velocity) { part.push_back({Time(beat), velocity}); }
  // A roll from `from` to `to` with `perBeat` strikes per beat, louder towards the end.
  void Roll(std::vector<Hit>& part, double from, double to, int perBeat, float startVelocity, float endVelocity);

  // Pad chords over the spans, held a little past each span for a legato join.
  void Pads(const std::vector<ChordSpan>& spans, float velocity);
  void Stab(double beat, const Harmony& harmony, float velocity, double beats = 1.0);
  // Bass: one character per 16th over each span: 'r' root, 'R' accented root,
  // 'o' octave, 'f' fifth, 'm' minor third, '-' holds the previous note,
  // '.' rest. `octave` shifts the chord root by whole octaves.
  void Bass(const std::vector<ChordSpan>& spans, const char* pattern, int octave = 0, float velocity = 1.0f);
  // Arpeggio over the chord tones: each 16th (or `stepsPerBeat`) takes the
  // next index of `order` into the tones raised by `octave` octaves (indices
  // past the voicing wrap an octave up).
  void Arp(const std::vector<ChordSpan>& spans, const std::vector<int>& order, int octave, float velocity,
           int stepsPerBeat = 4);
  // Acid line over `from`..`to` (counted from anchors like the drums):
  // space-separated 16th tokens, each a semitone
  // offset from `rootPitch` with optional 'A' (accent) and 'S' (slide into the
  // next), or '.' for a rest.
  void Acid(double from, double to, float rootPitch, const char* pattern);
  void Lead(double beat, const std::vector<PhraseNote>& phrase, double maxBeats = 1e9, float velocity = 1.0f);

  // The build-up before a downbeat: noise sweep and rising tone from
  // `startMs`, a snare roll over the last beats and a reversed crash, all
  // stopping a 16th before the downbeat.
  void RiseInto(int64_t startMs, int64_t downbeatMs, float strength);
  // A hit on a sync time: kick, sub boom, crash, a snare and clap for the
  // mid-range weight, and a chord stab if given.
  void Impact(int64_t ms, float strength, const Harmony* stab);
  // The breath before every hit: kick, clap, hats, ride, bass, acid and
  // arpeggio fall silent for the 16th before it. Run once the whole score is written.
  void BreatheBeforeImpacts();

 private:
  float Humanise(double beat, float velocity) const;
  // 16th steps since the last anchor.
  size_t StepInBar(double beat) const;

  const TempoMap& map_;
  Score& score_;
};

}  // namespace music
