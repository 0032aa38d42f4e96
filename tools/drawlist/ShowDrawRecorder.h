// Plays the whole show headless on the virtual clock and notes the variant of
// every draw (platform/d3d11/DrawVariant.h), from the loading picture to the
// last frame: what the warm-up has to compile before the first frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d11/DrawVariant.h"
#include "platform/d3d11/WarmUp.h"

struct ShowDrawRecord {
  bool ok = false;
  std::string error;
  // Variants of the loading (Initialize) and of the frames, each in the
  // order first drawn; `frames` holds none of `loading`.
  std::vector<d3d11::DrawVariant> loading, frames;
  // The frames' variants that the warm-up had not drawn.
  std::vector<d3d11::DrawVariant> unwarmed;
  int frameCount = 0;
  d3d11::WarmUpStats warm;  // of the loading
};

// `fps` frames per second of show time, at width x height, from the current
// folder's data/.
ShowDrawRecord RecordShowDraws(int width, int height, int fps);

// The table as a C++ source file (demo/ShowDrawVariants.cpp).
// `rates`: the steps played, as words.
std::string ShowDrawTableSource(const std::vector<d3d11::DrawVariant>& variants, int width, int height,
                                const std::string& rates);
