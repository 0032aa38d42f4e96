/*
 * Turns musical shorthand, written in beats and pattern characters, into timed events appended to
 * the shared score. Positions pass through the tempo map, so callers work in beats while the score
 * holds seconds. Impact and RiseInto instead start from sync times in milliseconds, which must be
 * anchors where they name a downbeat. Impact also records its hits in the score, and
 * BreatheBeforeImpacts later reads that list to thin out what was already written, so it has to
 * run after everything else.
 */
#include "tools/assetgen/music/Composer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "tools/assetgen/music/Dsp.h"

namespace music {

double Composer::Beat(int64_t ms) const {
  int beat = map_.BeatOfAnchor(ms);
  if (beat < 0) {
    // A programming error in the arrangement, caught by the tests.
    std::fprintf(stderr, "music: %lld ms is not an anchor of the tempo map\n", static_cast<long long>(ms));
    std::abort();
  }
  return beat;
}

// Counts 16ths from the last anchor: 1.25 beats past it gives step 5. Rounding absorbs
// floating-point error that truncation would turn into the step before.
size_t Composer::StepInBar(double beat) const {
  return static_cast<size_t>(std::lround((beat - map_.AnchorBeatBefore(beat)) * 4.0));
}

// Varies the velocity by up to 4% either way, so 1.0 lands between 0.96 and 1.04. The jitter
// depends only on the beat, so a rerun gives the same score and parts striking together shift by
// the same factor.
float Composer::Humanise(double beat, float velocity) const {
  uint32_t h = Hash(static_cast<uint32_t>(std::lround(beat * 16.0)), 77u);
  float jitter = (static_cast<float>(h & 1023u) / 1023.0f - 0.5f) * 0.08f;
  return velocity * (1.0f + jitter);
}

// Lays the chords end to end: from beat 32, lengths 4 and 2 give spans at 32 and 36. Spans keep
// pointers to the harmonies, which must outlive them.
std::vector<ChordSpan> Composer::Progression(double beat,
                                             const std::vector<std::pair<const Harmony*, double>>& chords) const {
  std::vector<ChordSpan> spans;
  for (const auto& [harmony, beats] : chords) {
    spans.push_back({beat, beats, harmony});
    beat += beats;
  }
  return spans;
}

void Composer::Drums(std::vector<Hit>& part, double from, double to, const char* pattern, float velocity) {
  size_t length = std::strlen(pattern);
  for (int step = 0;; ++step) {
    double beat = from + step * 0.25;
    // The tolerance keeps a step that rounding puts just under `to` from sounding as an extra hit;
    // 0 to 4 gives exactly 16 steps.
    if (beat >= to - 1e-9) break;
    float v = 0.0f;
    // The anchor sets the phase, not `from`: starting two beats after an anchor reads character 8
    // first. The pattern must not be empty.
    switch (pattern[StepInBar(beat) % length]) {
      case 'X': v = 1.25f; break;
      case 'x': v = 1.0f; break;
      case 'o': v = 0.45f; break;
      default: break;
    }
    if (v > 0.0f) part.push_back({Time(beat), Humanise(beat, v * velocity)});
  }
}

// Strikes stop one step short of `to`, though the last one already has the end velocity. Squaring
// the ramp keeps the swell late: four strikes from 0.2 to 0.4 come out at 0.2, 0.22, 0.29 and 0.4.
void Composer::Roll(std::vector<Hit>& part, double from, double to, int perBeat, float startVelocity,
                    float endVelocity) {
  int count = static_cast<int>(std::lround((to - from) * perBeat));
  for (int i = 0; i < count; ++i) {
    double beat = from + static_cast<double>(i) / perBeat;
    // A lone strike takes the end velocity, which also avoids dividing by zero.
    float f = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 1.0f;
    part.push_back({Time(beat), startVelocity + (endVelocity - startVelocity) * f * f});
  }
}

void Composer::Pads(const std::vector<ChordSpan>& spans, float velocity) {
  for (const ChordSpan& s : spans)
    score_.pad.push_back({Time(s.beat), Span(s.beat, s.beats) + 0.05, s.harmony->tones, velocity});
}

// Doubles the root two octaves up on a copy of the voicing, so a root of 36 adds 60 and the shared
// harmony stays unchanged.
void Composer::Stab(double beat, const Harmony& harmony, float velocity, double beats) {
  std::vector<float> pitches = harmony.tones;
  pitches.push_back(harmony.root + 24.0f);
  score_.stab.push_back({Time(beat), Span(beat, beats), pitches, velocity});
}

void Composer::Bass(const std::vector<ChordSpan>& spans, const char* pattern, int octave, float velocity) {
  size_t length = std::strlen(pattern);
  for (const ChordSpan& s : spans) {
    int steps = static_cast<int>(std::lround(s.beats * 4.0));
    for (int step = 0; step < steps; ++step) {
      // Unlike the drums, the pattern restarts with each chord span, wherever the anchors lie.
      char c = pattern[step % length];
      float offset = 0.0f;
      float v = velocity;
      switch (c) {
        case 'R': v *= 1.2f; break;
        case 'r': break;
        case 'o': offset = 12.0f; break;
        case 'f': offset = 7.0f; break;
        case 'm': offset = 3.0f; break;
        // Rests land here, and so do the '-' steps already counted into the note before them; a
        // '-' with no note to extend is therefore silent.
        default: continue;
      }
      // In "r--." the note holds three 16ths. The hold may wrap past the pattern's end but stops
      // at the end of the span, so it never runs into the next chord.
      int held = 1;
      while (step + held < steps && pattern[(step + held) % length] == '-') ++held;
      double beat = s.beat + step * 0.25;
      score_.bass.push_back(
          {Time(beat), Span(beat, held * 0.25) * 0.85, s.harmony->root + 12.0f * octave + offset, Humanise(beat, v)});
    }
  }
}

void Composer::Arp(const std::vector<ChordSpan>& spans, const std::vector<int>& order, int octave, float velocity,
                   int stepsPerBeat) {
  // Runs on across spans, so a chord change does not restart the figure; the beat accent below
  // does restart with each span.
  size_t index = 0;
  for (const ChordSpan& s : spans) {
    const std::vector<float>& tones = s.harmony->tones;
    int steps = static_cast<int>(std::lround(s.beats * stepsPerBeat));
    for (int step = 0; step < steps; ++step, ++index) {
      int i = order[index % order.size()];
      int n = static_cast<int>(tones.size());
      // With three tones, index 4 picks tone 1 an octave higher. Indices must not be negative.
      float pitch = tones[i % n] + 12.0f * (octave + i / n);
      double beat = s.beat + static_cast<double>(step) / stepsPerBeat;
      float accent = (step % stepsPerBeat == 0) ? 1.15f : 1.0f;
      score_.arp.push_back({Time(beat), Span(beat, 1.0 / stepsPerBeat) * 0.9, pitch, Humanise(beat, velocity * accent)});
    }
  }
}

void Composer::Acid(double from, double to, float rootPitch, const char* pattern) {
  std::vector<std::string> tokens;
  std::istringstream in(pattern);
  for (std::string t; in >> t;) tokens.push_back(t);
  for (int step = 0;; ++step) {
    double beat = from + step * 0.25;
    if (beat >= to - 1e-9) break;
    const std::string& t = tokens[StepInBar(beat) % tokens.size()];
    if (t == ".") continue;
    Note n{};
    n.time = Time(beat);
    // atoi stops at the first letter, so "12AS" reads as 12 with both flags set.
    n.pitch = rootPitch + static_cast<float>(std::atoi(t.c_str()));
    n.accent = t.find('A') != std::string::npos;
    bool slideOut = t.find('S') != std::string::npos;
    n.velocity = n.accent ? 1.0f : 0.75f;
    // A slide holds the key into the next step, which then glides.
    n.length = Span(beat, 0.25) * (slideOut ? 1.05 : 0.55);
    // Glides only if the previous note was held past its own 16th and ends within 20 ms of this
    // start. With 16ths of 120 ms a slid note lasts 126 ms and ends 6 ms late, which passes; with
    // a rest between them it ends 114 ms early and does not. Notes must be appended in time order.
    n.slide = !score_.acid.empty() && score_.acid.back().length > Span(beat - 0.25, 0.25) &&
              std::fabs(score_.acid.back().time + score_.acid.back().length - n.time) < 0.02;
    score_.acid.push_back(n);
  }
}

void Composer::Lead(double beat, const std::vector<PhraseNote>& phrase, double maxBeats, float velocity) {
  for (const PhraseNote& p : phrase) {
    // Stopping at the first late note relies on the phrase being sorted by beat. A note crossing
    // the limit is shortened instead: with 4 beats allowed, one at 3.5 lasts at most 0.5.
    if (p.beat >= maxBeats) break;
    double beats = std::min(p.beats, maxBeats - p.beat);
    double start = beat + p.beat;
    Note n{Time(start), Span(start, beats) * 0.95, p.pitch, Humanise(start, velocity)};
    // Dividing by 0.95 recovers the written length, so a note that directly follows the last one
    // slides, even across two phrases.
    n.slide = !score_.lead.empty() && std::fabs(score_.lead.back().time + score_.lead.back().length / 0.95 - n.time) < 0.01;
    score_.lead.push_back(n);
  }
}

void Composer::RiseInto(int64_t startMs, int64_t downbeatMs, float strength) {
  // Everything stops one 16th short of the downbeat: the breath before the
  // drop makes the hit land harder.
  double down = Beat(downbeatMs);
  double cut = Time(down - 0.25);
  score_.risers.push_back({static_cast<double>(startMs) / 1000.0, cut, strength});
  // The roll peaks well under the hit it leads into.
  Roll(score_.snare, down - 2.0, down - 1.0, 4, 0.2f * strength, 0.4f * strength);
  // Picks up at the first roll's final level with twice the density: six strikes, the last 0.375
  // beats before the downbeat.
  Roll(score_.snare, down - 1.0, down - 0.25, 8, 0.4f * strength, 0.6f * strength);
  score_.reverseCrash.push_back({cut, 0.8f * strength});
}

void Composer::Impact(int64_t ms, float strength, const Harmony* stab) {
  double beat = Beat(ms);
  // The kick softer than the groove's: its peak would only make the
  // limiter pull the whole hit down. The weight comes from the mid-range.
  Strike(score_.kick, beat, 0.75f);  // (the breath removes the groove's louder kick here)
  Strike(score_.boom, beat, strength);
  Strike(score_.crash, beat, 0.9f * strength);
  Strike(score_.snare, beat, 1.3f * strength);
  Strike(score_.clap, beat, 0.8f * strength);
  if (stab) Stab(beat, *stab, 1.8f * strength);
  // BreatheBeforeImpacts finds the hits through this list.
  score_.impacts.push_back(Time(beat));
}

void Composer::BreatheBeforeImpacts() {
  for (double hit : score_.impacts) {
    // Seconds go back to whole milliseconds because anchors are looked up by them. A hit that
    // matches no anchor gets a gap of zero, which empties the silent window.
    int beat = map_.BeatOfAnchor(std::llround(hit * 1000.0));
    double gap = beat >= 0 ? Span(beat - 0.25, 0.25) : 0.0;
    // Both edges lean early by a microsecond, so an event exactly on the breath's first 16th goes
    // while one on the hit itself stays.
    auto silent = [&](double t) { return t >= hit - gap - 1e-6 && t < hit - 1e-6; };
    for (std::vector<Hit>* part : {&score_.kick, &score_.clap, &score_.closedHat, &score_.openHat, &score_.ride})
      std::erase_if(*part, [&](const Hit& h) { return silent(h.time); });
    // The hit's own soft kick stands in for the groove's on the beat.
    std::erase_if(score_.kick, [&](const Hit& h) { return std::fabs(h.time - hit) < 1e-6 && h.velocity > 0.8f; });
    for (std::vector<Note>* part : {&score_.bass, &score_.acid, &score_.arp})
      std::erase_if(*part, [&](const Note& n) { return silent(n.time); });
    // A note still sounding stops where the breath begins.
    for (Note& n : score_.bass)
      if (n.time < hit - gap && n.time + n.length > hit - gap) n.length = hit - gap - n.time;
  }
}

}  // namespace music
