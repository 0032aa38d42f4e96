// The whole show on a headless window with the virtual clock, for the
// benchmarks that time its frames and their steps. The show is the generated
// content in data/ when all five scenes and the mesh are there, else the small
// show the sections' tests use. Must be run from the repository root (it
// changes there itself).
#pragma once

#include <cstdint>
#include <memory>

#include "app/KeyState.h"
#include "base/Timer.h"
#include "demo/DemoGraphics.h"
#include "platform/d3d11/D3D11.h"
#include "support/SmallShow.h"
#include "support/HeadlessWindow.h"

// The value of a benchmark's --size option, WIDTHxHEIGHT from 16x16 to
// 7680x4320, into width and height; false with a message naming `program`.
bool ParseBenchSize(const char* program, const char* value, int& width, int& height);

struct BenchShow {
  BenchShow(int width, int height);
  ~BenchShow();
  BenchShow(const BenchShow&) = delete;
  BenchShow& operator=(const BenchShow&) = delete;

  // One main-loop pass at the next step of the virtual clock (30 per second).
  void Step();
  // Jumps the clock to just before show time `ms`: the next step is `ms`.
  void JumpTo(std::int64_t ms);
  // Copies the back buffer into a staging texture kept for the run and maps
  // it, which waits for everything drawn so far.
  void Finish();
  // The same through a staging texture and a picture made for this frame
  // alone, as a one-shot capture reads a frame.
  void ReadBack();

  static constexpr std::int64_t kStepUs = 1'000'000 / 30;

  std::unique_ptr<ShowFolder> folder;
  bool realContent = false;
  int width = 0, height = 0;
  Timer timer;
  KeyState keys;
  HeadlessWindow headless;
  DemoGraphics demo;
  std::int64_t clockUs = 0;
  bool ok = false;

 private:
  ID3D11Texture2D* backBuffer = nullptr;
  ID3D11Texture2D* staging = nullptr;
};
