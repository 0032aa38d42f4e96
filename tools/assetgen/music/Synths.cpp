/*
 * Renders the score's notes, chords and curves as audio, added into the given buffer so that
 * overlapping tails can sum. Pad, bass, arp, lead and stab build new oscillators, filters and
 * envelopes for each note or chord tone, and run past the held length until the amplitude envelope
 * finishes or a fixed tail runs out. The acid line and the wind instead keep their state from
 * start to end. Oscillator and envelope steps run per frame, filter coefficients less often. Start
 * phases and noise seeds come from indices and constants, not from a random source.
 */
#include "tools/assetgen/music/Synths.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/music/Envelope.h"
#include "tools/assetgen/music/Filters.h"
#include "tools/assetgen/music/Oscillators.h"

namespace music {
namespace {

// Filter coefficients are refreshed at this control rate (frames).
constexpr size_t kControl = 16;

// Cycles per frame: pitch 69, 440 Hz, advances about 0.01 of a cycle. Pitches may be fractional,
// which glides and vibrato rely on.
double Inc(double pitch) { return MidiToHz(pitch) / kSampleRate; }
// Frequency ratio of an interval in hundredths of a semitone: 1200 gives 2, -9 about 0.995.
double Cents(double c) { return std::pow(2.0, c / 1200.0); }
// Start phase from 0 to just under 1, taken from the low 16 bits of the hash: 0x8000 gives 0.5.
// The same indices give the same phase, so detuned saws are spread without losing repeatability.
double Phase(uint32_t a, uint32_t b) { return static_cast<double>(Hash(a, b) & 0xFFFF) / 65536.0; }

}  // namespace

void RenderPad(StereoBuffer& out, const Score& score) {
  const double release = 1.8;
  uint32_t chordIndex = 0;
  for (const Chord& chord : score.pad) {
    size_t start = FrameAt(chord.time);
    size_t held = FrameAt(chord.length);
    // Upper bound for the tail, 2.7 s; the loop leaves earlier once the envelope has finished.
    size_t total = held + FrameAt(release * 1.5);
    ++chordIndex;
    for (size_t v = 0; v < chord.pitches.size(); ++v) {
      const double detune[3] = {-9.0, 0.3, 8.0};
      const float pans[3] = {-0.7f, 0.0f, 0.7f};
      SawOsc osc[3] = {SawOsc(Phase(chordIndex, v * 3)), SawOsc(Phase(chordIndex, v * 3 + 1)),
                       SawOsc(Phase(chordIndex, v * 3 + 2))};
      float gl[3], gr[3];
      for (int k = 0; k < 3; ++k) {
        // Alternate the spread per tone so the chord fills both sides.
        PanGains(v % 2 ? -pans[k] : pans[k], gl[k], gr[k]);
      }
      Svf filterL, filterR;
      Adsr env(0.6, 1.5, 0.8, release);
      double base[3], inc[3];
      // `base` stays fixed and `inc` is recomputed from it at each control step, so the drift
      // swings around the detuned pitch and cannot accumulate.
      for (int k = 0; k < 3; ++k) base[k] = inc[k] = Inc(chord.pitches[v]) * Cents(detune[k]);
      for (size_t n = 0; n < total; ++n) {
        if (n == held) env.Release();
        if (n % kControl == 0) {
          // Show time, not time since the chord began: drift and breathing continue across chord
          // changes instead of restarting.
          double t = chord.time + static_cast<double>(n) / kSampleRate;
          // Each saw drifts a few cents on its own slow wave: the chorus
          // that keeps a held chord alive.
          const double rates[3] = {0.21, 0.34, 0.27};
          for (int k = 0; k < 3; ++k) inc[k] = base[k] * Cents(3.0 * std::sin(2.0 * kPi * rates[k] * t + v + k));
          float breathe = static_cast<float>(1.0 + 0.18 * std::sin(2.0 * kPi * 0.13 * t + v));
          // Breathing moves the cutoff by 18% either way: 1000 Hz swings between 820 and 1180 Hz.
          float cutoff = score.padCutoff.At(t) * breathe;
          filterL.Set(cutoff, 0.8f);
          filterR.Set(cutoff * 1.03f, 0.8f);
        }
        float e = env.Next() * chord.velocity * 0.075f;
        float l = 0.0f, r = 0.0f;
        for (int k = 0; k < 3; ++k) {
          float s = osc[k].Next(inc[k]);
          l += s * gl[k];
          r += s * gr[k];
        }
        out.Add(start + n, filterL.Low(l) * e, filterR.Low(r) * e);
        if (env.Finished()) break;
      }
    }
  }
}

void RenderBass(StereoBuffer& out, const Score& score) {
  uint32_t index = 0;
  for (const Note& note : score.bass) {
    size_t start = FrameAt(note.time);
    size_t held = FrameAt(note.length);
    // A note without a positive release of its own gets 40 ms.
    double release = note.release > 0.0 ? note.release : 0.04;
    size_t total = held + FrameAt(0.25 + release);
    SawOsc saw(Phase(index, 11));
    SineOsc sine;
    ++index;
    Svf filter, owner;
    // One owner per octave: the sine alone carries the fundamental, the saw
    // only the harmonics above it, in the mid-range small speakers play.
    owner.Set(110.0f, 0.707f);
    Adsr amp(0.002, 0.5, 0.75, release);
    Decay filterEnv(0.35);
    double inc = Inc(note.pitch);
    // Drive and base cutoff are read once, at the note's start, so a score curve takes effect from
    // note to note and not within one.
    float drive = score.bassDrive.At(note.time);
    float base = score.bassCutoff.At(note.time);
    for (size_t n = 0; n < total; ++n) {
      if (n == held) amp.Release();
      float fe = filterEnv.Next();
      // The envelope opens the filter further on harder notes: at full velocity and envelope, 200
      // Hz becomes 800 Hz and falls back.
      if (n % kControl == 0) filter.Set(base * (1.0f + 3.0f * fe * note.velocity), 1.1f);
      float raw = filter.Low(owner.High(saw.Next(inc))) * 1.1f + sine.Next(inc) * 0.45f;
      // The divisor offsets the level that drive adds: 1 up to a drive of about 1.67, then 1.8 at
      // a drive of 3. The envelope comes after the clipper, so a fading note gets quieter without
      // losing its saturation.
      float v = SoftClip(raw * drive) / std::max(1.0f, 0.6f * drive) * amp.Next() * note.velocity * 0.55f;
      out.Add(start + n, v, v);
      if (amp.Finished()) break;
    }
  }
}

void RenderAcid(StereoBuffer& out, const Score& score) {
  const std::vector<Note>& notes = score.acid;
  // The starting pitch below reads the first note, so an empty list must leave here.
  if (notes.empty()) return;
  // Oscillator, filter and followers live outside the note loop: a slide depends on finding them
  // as the previous note left them.
  SawOsc saw;
  LadderFilter ladder;
  OnePole dcBlock;
  dcBlock.Set(100.0f);  // and thins the lowest octave, which the kick owns
  float level = 0.0f;     // amplitude follower of the gate
  float filterEnv = 0.0f;
  float envAmount = 0.0f;
  float envDecay = DecayCoefficient(0.3);
  double pitch = notes.front().pitch;
  for (size_t i = 0; i < notes.size(); ++i) {
    const Note& note = notes[i];
    size_t start = FrameAt(note.time);
    double nextTime = i + 1 < notes.size() ? notes[i + 1].time : note.time + note.length + 0.3;
    // One voice, so a note ends where the next begins, or 0.3 s after its gate: a note at 1.0 s
    // lasting 0.2 s stops at 1.25 s if another starts there, otherwise at 1.5 s.
    size_t end = FrameAt(std::min(nextTime, note.time + note.length + 0.3));
    size_t gateEnd = FrameAt(note.time + note.length);
    // A slid note skips the restart, so the filter sweep goes on from the previous note. An accent
    // opens the cutoff to 5.8 times its curve instead of 3.6 and closes it faster.
    if (!note.slide) {
      filterEnv = 1.0f;
      envAmount = note.accent ? 4.8f : 2.6f;
      envDecay = DecayCoefficient(note.accent ? 0.22 : 0.32);
    }
    float ampTarget = note.velocity * (note.accent ? 1.25f : 1.0f);
    // Zero makes the pitch jump to the note on its first frame; otherwise the remaining distance
    // shrinks by this factor each frame.
    double glide = note.slide ? DecayCoefficient(0.09) : 0.0;
    for (size_t f = start; f < end; ++f) {
      pitch = note.pitch + (pitch - note.pitch) * glide;
      bool gate = f < gateEnd;
      float target = gate ? ampTarget : 0.0f;
      // One-pole follower with time constants of 50 frames up and 250 down, about 1 and 6 ms,
      // which avoids clicks at the gate's edges.
      level += (target - level) * (gate ? 0.02f : 0.004f);
      filterEnv *= envDecay;
      // Counted from the note's start, so its first frame already uses the new envelope and
      // cutoff.
      if ((f - start) % 8 == 0) {
        double t = static_cast<double>(f) / kSampleRate;
        float cutoff = score.acidCutoff.At(t) * (1.0f + envAmount * filterEnv);
        ladder.Set(cutoff, score.acidResonance.At(t));
      }
      float v = ladder.Process(saw.Next(Inc(pitch)) * 0.9f);
      // The level is applied after the clipper, so accents and velocity change loudness but not
      // the amount of distortion.
      v = dcBlock.High(SoftClip(v * 2.2f)) * level * 0.42f;
      out.Add(f, v, v);
    }
  }
}

void RenderArp(StereoBuffer& out, const Score& score) {
  uint32_t index = 0;
  for (const Note& note : score.arp) {
    size_t start = FrameAt(note.time);
    size_t held = FrameAt(note.length);
    size_t total = held + FrameAt(0.3);
    SawOsc saw(Phase(index, 12));
    PulseOsc pulse(Phase(index, 13));
    Svf filter;
    Adsr amp(0.001, 0.35, 0.3, 0.12);
    Decay filterEnv(0.15);
    float gl, gr;
    // Successive notes take opposite sides.
    PanGains(index % 2 ? 0.4f : -0.4f, gl, gr);
    ++index;
    double inc = Inc(note.pitch);
    float base = score.arpCutoff.At(note.time);
    for (size_t n = 0; n < total; ++n) {
      if (n == held) amp.Release();
      float fe = filterEnv.Next();
      // The cutoff falls from 3.1 times the base at full envelope towards 0.6 times, which gives
      // the pluck.
      if (n % kControl == 0) filter.Set(base * (0.6f + 2.5f * fe), 1.4f);
      // The pulse runs 0.2% sharp, about 3.5 cents, so it beats slowly against the saw.
      float raw = saw.Next(inc) * 0.6f + pulse.Next(inc * 1.002, 0.3) * 0.4f;
      float v = filter.Low(raw) * amp.Next() * note.velocity * 0.5f;
      out.Add(start + n, v * gl, v * gr);
      if (amp.Finished()) break;
    }
  }
}

void RenderLead(StereoBuffer& out, const Score& score) {
  double previous = 0.0;
  uint32_t index = 0;
  for (const Note& note : score.lead) {
    size_t start = FrameAt(note.time);
    size_t held = FrameAt(note.length);
    size_t total = held + FrameAt(0.8);
    constexpr int kVoices = 5;
    const double ratio[kVoices] = {Cents(-15.0), Cents(-6.0), 1.0, Cents(7.0), Cents(14.0)};
    const float pans[kVoices] = {-0.8f, -0.35f, 0.0f, 0.35f, 0.8f};
    SawOsc osc[kVoices];
    for (int k = 0; k < kVoices; ++k) osc[k] = SawOsc(Phase(index, 20 + k));
    ++index;
    float gl[kVoices], gr[kVoices];
    for (int k = 0; k < kVoices; ++k) PanGains(pans[k], gl[k], gr[k]);
    Svf filterL, filterR;
    Adsr amp(0.012, 0.5, 0.75, 0.22);
    Decay filterEnv(0.4);
    double pitch = note.slide ? previous : note.pitch;
    const float glide = DecayCoefficient(0.06);
    for (size_t n = 0; n < total; ++n) {
      if (n == held) amp.Release();
      double t = static_cast<double>(n) / kSampleRate;
      // A note without a slide starts on its own pitch, so this line leaves it there.
      pitch = note.pitch + (pitch - note.pitch) * glide;
      // Vibrato fades in after the attack, as a player would.
      double vibrato = 0.16 * std::min(1.0, std::max(0.0, (t - 0.25) / 0.3)) * std::sin(2.0 * kPi * 5.3 * t);
      float fe = filterEnv.Next();
      if (n % kControl == 0) {
        filterL.Set(3400.0f * (1.0f + 1.2f * fe), 0.9f);
        filterR.Set(3550.0f * (1.0f + 1.2f * fe), 0.9f);
      }
      // Vibrato is added here and not stored in `pitch`, where it would feed back into the glide.
      double inc = Inc(pitch + vibrato);
      float l = 0.0f, r = 0.0f;
      for (int k = 0; k < kVoices; ++k) {
        float s = osc[k].Next(inc * ratio[k]);
        l += s * gl[k];
        r += s * gr[k];
      }
      float e = amp.Next() * note.velocity * 0.1f;
      out.Add(start + n, filterL.Low(l) * e, filterR.Low(r) * e);
      if (amp.Finished()) break;
    }
    // Keeps the written pitch, not the one reached: a slide after a very short note still starts
    // from that note's nominal pitch.
    previous = note.pitch;
  }
}

void RenderStab(StereoBuffer& out, const Score& score) {
  uint32_t index = 0;
  for (const Chord& chord : score.stab) {
    size_t start = FrameAt(chord.time);
    // Long chords are released after half a second, so a stab stays short whatever the score's
    // length.
    size_t held = FrameAt(std::min(chord.length, 0.5));
    size_t total = held + FrameAt(1.2);
    ++index;
    for (size_t v = 0; v < chord.pitches.size(); ++v) {
      SawOsc a(Phase(index, v * 2)), b(Phase(index, v * 2 + 1));
      Svf filterL, filterR;
      Adsr amp(0.001, 0.9, 0.35, 0.5);
      Decay filterEnv(0.5);
      float gl, gr;
      PanGains(v % 2 ? 0.45f : -0.45f, gl, gr);
      double incA = Inc(chord.pitches[v]) * Cents(-7.0), incB = Inc(chord.pitches[v]) * Cents(7.0);
      for (size_t n = 0; n < total; ++n) {
        if (n == held) amp.Release();
        float fe = filterEnv.Next();
        if (n % kControl == 0) {
          filterL.Set(500.0f + 6500.0f * fe, 0.9f);
          filterR.Set(520.0f + 6500.0f * fe, 0.9f);
        }
        float e = amp.Next() * chord.velocity * 0.12f;
        float sa = a.Next(incA), sb = b.Next(incB);
        // Each side carries one saw in full and the other at half strength, so the detuned pair
        // sounds wide while both saws reach both speakers.
        out.Add(start + n, filterL.Low(sa * gl + sb * gr * 0.5f) * e, filterR.Low(sb * gr + sa * gl * 0.5f) * e);
        if (amp.Finished()) break;
      }
    }
  }
}

void RenderWind(StereoBuffer& out, const Score& score) {
  Noise nl(0xA11CE), nr(0xB0B);
  Svf bandL, bandR;
  OnePole smoothL, smoothR;
  smoothL.Set(2500.0f);
  smoothR.Set(2500.0f);
  for (size_t n = 0; n < out.Frames(); ++n) {
    if (n % kControl == 0) {
      double t = static_cast<double>(n) / kSampleRate;
      // Two slow, unrelated sweeps per side: a gust never repeats exactly.
      double l = 0.5 + 0.3 * std::sin(2.0 * kPi * 0.071 * t) + 0.2 * std::sin(2.0 * kPi * 0.023 * t + 1.0);
      double r = 0.5 + 0.3 * std::sin(2.0 * kPi * 0.059 * t + 2.0) + 0.2 * std::sin(2.0 * kPi * 0.031 * t);
      // `l` and `r` stay within 0 to 1, so the centre moves between 250 and 2000 Hz, with 707 Hz
      // at 0.5; the power makes the sweep even in octaves.
      bandL.Set(static_cast<float>(250.0 * std::pow(8.0, l)), 3.5f);
      bandR.Set(static_cast<float>(250.0 * std::pow(8.0, r)), 3.5f);
    }
    float level = score.windLevel.At(static_cast<double>(n) / kSampleRate) * 0.35f;
    // Noise and filters stand still while the level is zero, but the sweeps follow show time and
    // carry on.
    if (level <= 0.0f) continue;
    out.left[n] += smoothL.Low(bandL.Band(nl.Next())) * level;
    out.right[n] += smoothR.Low(bandR.Band(nr.Next())) * level;
  }
}

void RenderRisers(StereoBuffer& out, const Score& score) {
  uint32_t index = 0;
  for (const Riser& riser : score.risers) {
    size_t start = FrameAt(riser.start);
    size_t end = FrameAt(riser.end);
    // Unsigned, so a riser's end must not lie before its start. With equal times the loop does not
    // run, and the division by `length` is never reached.
    size_t length = end - start;
    Noise nl(Hash(index, 30)), nr(Hash(index, 31));
    ++index;
    Svf bandL, bandR, toneFilter;
    SawOsc tone;
    // Cut 4 ms before the downbeat, so the hit lands on a clean edge.
    size_t stop = length - std::min(length, FrameAt(0.004));
    for (size_t n = 0; n < stop; ++n) {
      float x = static_cast<float>(n) / static_cast<float>(length);
      if (n % kControl == 0) {
        // Five octaves, exponentially: 300 Hz at the start, about 1700 Hz halfway, close to 9600
        // Hz at the end.
        float cutoff = 300.0f * std::pow(32.0f, x);
        bandL.Set(cutoff, 2.2f);
        bandR.Set(cutoff * 1.07f, 2.2f);
        toneFilter.Set(800.0f + 5000.0f * x, 0.8f);
      }
      float swell = x * x * riser.strength;
      // Climbs two octaves, from 45 to 69, mostly late: halfway it has reached only 51.
      double pitch = 45.0 + 24.0 * x * x;
      // The cube holds the tone back behind the noise, which swells with the square. `strength`
      // scales the noise alone.
      float t = toneFilter.Low(tone.Next(Inc(pitch))) * x * x * x * 0.25f;
      float l = bandL.Band(nl.Next()) * swell * 0.9f + t;
      float r = bandR.Band(nr.Next()) * swell * 0.9f + t;
      // Linear fade over the last 60 frames against a click. Adding to `n` instead of subtracting
      // from `stop` avoids unsigned wraparound when the riser is shorter than the fade.
      float fadeOut = n + 60 > stop ? static_cast<float>(stop - n) / 60.0f : 1.0f;
      out.Add(start + n, l * fadeOut, r * fadeOut);
    }
  }
}

}  // namespace music
