// The score: every event of every part, in seconds of show time. The
// arrangement writes it, the instruments read it.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace music {

// A percussion strike.
struct Hit {
  double time;
  float velocity;  // 0..1.5, 1 = normal
};

// A pitched note. Slide means the note glides from the previous one without
// a new attack (the acid line's legato).
struct Note {
  double time;
  double length;  // seconds the key is held
  float pitch;    // MIDI note number
  float velocity;
  bool accent = false;
  bool slide = false;
  double release = 0.0;  // seconds to fade after the key is let go; 0: the instrument's own
};

// A chord held by the pad or struck by the stab.
struct Chord {
  double time;
  double length;
  std::vector<float> pitches;
  float velocity;
};

// A build-up into a downbeat: noise sweep and rising tone from start to end.
struct Riser {
  double start;
  double end;
  float strength;
};

// A piecewise-linear control curve over show time (a filter cutoff, a level).
class Curve {
 public:
  Curve() = default;
  explicit Curve(float constant) { points_.push_back({0.0, constant}); }
  void Add(double time, float value) { points_.push_back({time, value}); }
  float At(double time) const {
    if (points_.empty()) return 0.0f;
    if (time <= points_.front().first) return points_.front().second;
    for (size_t i = 1; i < points_.size(); ++i) {
      if (time < points_[i].first) {
        const auto& [t0, v0] = points_[i - 1];
        const auto& [t1, v1] = points_[i];
        double f = (time - t0) / (t1 - t0);
        return static_cast<float>(v0 + f * (v1 - v0));
      }
    }
    return points_.back().second;
  }

 private:
  std::vector<std::pair<double, float>> points_;  // in time order
};

struct Score {
  double lengthSeconds = 0.0;

  std::vector<Hit> kick, snare, clap, closedHat, openHat, ride, crash, reverseCrash, boom;
  std::vector<Note> bass, acid, arp, lead;
  std::vector<Chord> pad, stab;
  std::vector<Riser> risers;
  std::vector<double> impacts;  // times of the sync hits


  Curve acidCutoff{400.0f};   // Hz of the acid filter's resting cutoff
  Curve acidResonance{0.7f};  // 0..1
  Curve arpCutoff{1800.0f};   // Hz
  Curve padCutoff{1600.0f};   // Hz
  Curve bassCutoff{500.0f};   // Hz
  Curve bassDrive{1.0f};      // input gain into the bass saturator
  Curve windLevel{0.0f};      // the dark space ambience, 0..1
  Curve sectionDb{0.0f};      // the whole mix's level: quiet sections sit under the drops
};

}  // namespace music
