// The glow's blur passes computed on the CPU, for software GL: there every
// dependent GPU pass costs a thread hand-off in the driver, so 64 small passes
// cost far more than the pixels, while the CPU does them in a few
// milliseconds. The passes are those of the post-process shader's modes 9
// (horizontal) and 10 (vertical): nine taps one texel apart with the same
// weights, the edge texel repeated where a tap falls outside (the clamp
// sampler).
//
// A horizontal pass touches rows only and a vertical one columns only, so the
// rounds' horizontal passes may all run before their vertical ones, and the
// passes along an axis, being linear, may run as one filter: the same
// picture, rounded in another order (a few units in the last place, far
// below a level of the picture).
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class WorkerPool;

// More runners than this only wait for each other at the hand-off.
constexpr int kMaxBlurRunners = 8;

// Which device the blur passes run on: Auto picks the CPU on software GL.
enum class BlurPassDevice { Auto, Gpu, Cpu };

// TESSARY_BLUR_PASSES=gpu or =cpu forces one (for tests and measurements);
// unset or empty is Auto. Any other value is reported on stderr once and
// taken as Auto.
BlurPassDevice BlurPassDeviceFromEnvironment();

// True when the adapter description names a software rasterizer (llvmpipe,
// softpipe, swrast, lavapipe, SwiftShader, WARP).
bool IsSoftwareAdapter(const char* description);

// Whether the passes run on the CPU for this adapter and choice.
bool BlurPassesOnCpu(BlurPassDevice choice, const char* adapterDescription);

// `rounds` rounds of two horizontal then two vertical passes over RGBA
// float pictures of one size. All the passes along one axis are one linear
// filter, worked out once here: a frame then runs one filter along the rows
// and one along the columns, on the pool's runners.
class BlurRounds {
 public:
  BlurRounds(int width, int height, int rounds, WorkerPool& pool);
  ~BlurRounds();
  BlurRounds(const BlurRounds&) = delete;
  BlurRounds& operator=(const BlurRounds&) = delete;

  // The rounds from `source` (rows `sourcePitch` floats apart, top to
  // bottom) into `texels` (width x height x 4, rows packed); `source` may be
  // `texels` itself. Any number of runners gives the same texels.
  void Run(const float* source, std::size_t sourcePitch, float* texels);

  int Width() const { return width_; }
  int Height() const { return height_; }

  struct LineFilter;

 private:
  void Rows(const float* source, std::size_t sourcePitch, int row0, int row1);
  void Columns(float* texels, int column0, int column1);

  int width_, height_, rounds_;
  WorkerPool& pool_;
  std::unique_ptr<LineFilter> alongRows_, alongColumns_;
  std::vector<float> between_;  // the picture after the rows' filter
};

// `rounds` rounds over the texels (width x height x 4, rows top to bottom) in
// place, on `threads` runners (at most kMaxBlurRunners) made for this call. Wrong sizes leave the
// texels alone.
void RunBlurRounds(std::vector<float>& texels, int width, int height, int rounds, int threads);
