// The one comparison of a picture with its committed reference, for every
// suite that keeps reference pictures. Each caller gives its tolerance: how
// far the mean may drift and how many values (or pixels) may be far off.
//
// After a deliberate change of a look, rewrite the references with
//   TESSARY_UPDATE_REFERENCES=1 ctest -R <tests>   (from the build folder)
// and look at every picture before committing it.
#pragma once

#include <string>

#include "tools/capture/PngFile.h"

struct ImageTolerance {
  // The mean difference over all channel values, 0 to 255: at most this.
  double meanLevels = 0.0;
  // A channel value more than this many levels from the reference is far off.
  int farLevels = 0;
  // The share of far-off channel values, or of pixels with one far-off
  // channel when `farPixels` is set: at most this.
  double farShare = 0.0;
  bool farPixels = false;
};

// True when TESSARY_UPDATE_REFERENCES asks for the references to be rewritten.
bool UpdatingReferences();

// Compares `image` with the PNG at `referencePath` (relative to the source
// folder, where the tests run) within `tolerance`, as test failures naming
// `name`. When updating, writes `image` there instead and returns true (the
// reference was rewritten, nothing was compared); false otherwise.
bool ExpectLikeReference(const RgbImage& image, const std::string& referencePath, const ImageTolerance& tolerance,
                         const std::string& name);
