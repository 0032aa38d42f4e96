#include "tools/assetgen/music/TempoMap.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace music {
namespace {

// The ramp is a weighted least-squares fit of the beat-to-beat changes,
// reweighted over these passes until the largest change is (nearly) as
// small as the anchors allow.
constexpr int kRampPasses = 40;

// Solves the square system a x = b in place (Gaussian elimination with
// partial pivoting); the ramp's systems have a few hundred unknowns at most.
std::vector<double> Solve(std::vector<std::vector<double>> a, std::vector<double> b) {
  const size_t n = b.size();
  for (size_t col = 0; col < n; ++col) {
    size_t pivot = col;
    for (size_t r = col + 1; r < n; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    std::swap(a[col], a[pivot]);
    std::swap(b[col], b[pivot]);
    for (size_t r = col + 1; r < n; ++r) {
      double f = a[r][col] / a[col][col];
      if (f == 0.0) continue;
      for (size_t c = col; c < n; ++c) a[r][c] -= f * a[col][c];
      b[r] -= f * b[col];
    }
  }
  std::vector<double> x(n);
  for (size_t i = n; i-- > 0;) {
    double s = b[i];
    for (size_t c = i + 1; c < n; ++c) s -= a[i][c] * x[c];
    x[i] = s / a[i][i];
  }
  return x;
}

}  // namespace

TempoMap::TempoMap(std::vector<TempoAnchor> anchors, double tailBpm)
    : anchors_(std::move(anchors)), tailBpm_(tailBpm) {
  int beat = 0;
  for (const TempoAnchor& a : anchors_) {
    firstBeat_.push_back(beat);
    beat += a.beats;
  }
  const size_t last = anchors_.size() - 1;  // the tail starts here
  beatStart_.assign(static_cast<size_t>(firstBeat_[last]) + 1, 0.0);
  for (size_t i = 0; i < last;) {
    size_t end = i + 1;
    while (end < last && !anchors_[end].jump) ++end;
    Ramp(i, end);
    i = end;
  }
  beatStart_.back() = static_cast<double>(anchors_[last].ms) / 1000.0;
}

void TempoMap::Ramp(size_t first, size_t last) {
  // Beat lengths p_k minimising the sum of (p_k+1 - p_k)^2, each stretch's
  // lengths summing to its span: the Lagrange conditions make one linear
  // system of the lengths and one multiplier per stretch.
  const size_t beats = static_cast<size_t>(firstBeat_[last] - firstBeat_[first]);
  const size_t stretches = last - first;
  const size_t n = beats + stretches;
  std::vector<double> weight(beats, 1.0), x;
  for (int pass = 0; pass < kRampPasses; ++pass) {
    std::vector<std::vector<double>> a(n, std::vector<double>(n, 0.0));
    std::vector<double> b(n, 0.0);
    for (size_t k = 0; k + 1 < beats; ++k) {
      const double w = weight[k];
      a[k][k] += w;
      a[k + 1][k + 1] += w;
      a[k][k + 1] -= w;
      a[k + 1][k] -= w;
    }
    for (size_t s = 0; s < stretches; ++s) {
      const size_t row = beats + s;
      const size_t from = static_cast<size_t>(firstBeat_[first + s] - firstBeat_[first]);
      const size_t to = from + static_cast<size_t>(anchors_[first + s].beats);
      for (size_t k = from; k < to; ++k) {
        a[row][k] = 1.0;
        a[k][row] = 1.0;
      }
      b[row] = static_cast<double>(anchors_[first + s + 1].ms - anchors_[first + s].ms) / 1000.0;
    }
    x = Solve(std::move(a), std::move(b));
    // Each change's weight grows with its size against the largest, so the
    // large ones shrink pass by pass and the small ones may grow.
    double largest = 1e-12;
    for (size_t k = 0; k + 1 < beats; ++k) largest = std::max(largest, std::fabs(x[k + 1] - x[k]) / x[k]);
    for (size_t k = 0; k + 1 < beats; ++k) {
      double step = std::fabs(x[k + 1] - x[k]) / x[k] / largest;
      weight[k] = std::clamp(weight[k] * (step + 0.05), 1e-6, 1e6);
    }
  }
  // Beat starts by running sums, re-anchored on every anchor so rounding
  // never moves a sync time.
  for (size_t s = 0; s < stretches; ++s) {
    const size_t from = static_cast<size_t>(firstBeat_[first + s]);
    double t = static_cast<double>(anchors_[first + s].ms) / 1000.0;
    for (int k = 0; k < anchors_[first + s].beats; ++k) {
      beatStart_[from + static_cast<size_t>(k)] = t;
      t += x[from - static_cast<size_t>(firstBeat_[first]) + static_cast<size_t>(k)];
    }
  }
}

double TempoMap::Seconds(double beat) const {
  const double tailBeat = static_cast<double>(beatStart_.size() - 1);
  if (beat >= tailBeat) return beatStart_.back() + (beat - tailBeat) * 60.0 / tailBpm_;
  if (beat <= 0.0) return beatStart_.front() + beat * (beatStart_[1] - beatStart_[0]);
  size_t k = static_cast<size_t>(std::floor(beat));
  return beatStart_[k] + (beat - static_cast<double>(k)) * (beatStart_[k + 1] - beatStart_[k]);
}

double TempoMap::BpmAt(double beat) const {
  const double tailBeat = static_cast<double>(beatStart_.size() - 1);
  if (beat >= tailBeat) return tailBpm_;
  size_t k = static_cast<size_t>(std::floor(std::max(0.0, beat)));
  return 60.0 / (beatStart_[k + 1] - beatStart_[k]);
}

int TempoMap::AnchorBeatBefore(double beat) const {
  int found = 0;
  for (int first : firstBeat_)
    if (first <= beat + 1e-9) found = first;
  return found;
}

int TempoMap::BeatOfAnchor(int64_t ms) const {
  for (size_t i = 0; i < anchors_.size(); ++i)
    if (anchors_[i].ms == ms) return firstBeat_[i];
  return -1;
}

}  // namespace music
