// Scene preview for authoring and review: one scene of data/ alone, from one
// of its cameras at one moment of its own clock, drawn with the show's scene
// renderer and shader (and, for the blob, its shadow pass as section 3 draws
// it) into a PNG.
//   capture --scene NAME --camera K --time MS [--width W] [--height H] [--out FILE]
#pragma once

#include <cstdint>
#include <string>

#include "tools/capture/PngFile.h"

struct ScenePreviewRequest {
  std::string scene;         // "jupiter" or "jupiter.c4e"
  int camera = 0;            // index into the scene's cameras
  std::int64_t timeMs = 0;   // the scene clock, 0 .. duration - 1
  int width = 1280;
  int height = 720;
  std::string outPath;       // empty: <scene>_cam<K>_<MS>.png
  int shadows = -1;          // -1: as the scene's section draws it; 0 off; 1 on
};

// Draws the request into `image`. False, with a one-line reason, for a scene
// that does not load, a camera it does not have or a time past its duration.
bool RenderScenePreview(const ScenePreviewRequest& request, RgbImage& image, std::string& error);

// True when argv asks for a preview (it holds --scene); the preview then ran
// and `status` is the exit code.
bool RunScenePreviewCommand(int argc, const char* const* argv, int& status);
