/*
 * Turns a --scene command line into one PNG of one scene. RunScenePreviewCommand parses the
 * options, settles the data folder, has RenderScenePreview draw the picture, and writes it out.
 * RenderScenePreview drives the scene through the platform's virtual clock: the clock is set
 * before the scene loads, moved on by the requested time before the scene is updated, and turned
 * off again on the way out. Exit codes are 2 for a bad command line, 1 for work that failed and 0
 * for a written picture.
 */
#include "tools/capture/ScenePreview.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/DataFolder.h"
#include "platform/win32/Clock.h"
#include "support/SceneRig.h"

namespace {

// Scenes drawn with the first light's shadow map, as their section does.
bool Shadowed(const std::string& file) { return file == "blob.c4e"; }

// Where the preview's scene clock starts; any time away from 0 will do.
constexpr std::int64_t kClockOriginMs = 1000;

// The float scene target as 8-bit RGB, each channel clamped to 0..1.
bool ReadPicture(SceneRig& gpu, RgbImage& image) {
  std::vector<FloatPixel> pixels;
  if (!gpu.ReadBack(gpu.sceneTarget, pixels)) return false;
  image.width = gpu.sceneTarget.width;
  image.height = gpu.sceneTarget.height;
  image.rgb = Rgb8FromFloat(pixels);
  return true;
}

// The whole text must be a number: from_chars stops at the x of "12x", so ptr falls short of end
// and the text is refused. `out` may already hold the parsed value when the range test fails, so
// use it only after true.
bool ParseNumber(const char* text, std::int64_t low, std::int64_t high, std::int64_t& out) {
  const char* end = text + std::strlen(text);
  auto [ptr, ec] = std::from_chars(text, end, out);
  return ec == std::errc() && ptr == end && ptr != text && out >= low && out <= high;
}

}  // namespace

bool RenderScenePreview(const ScenePreviewRequest& request, RgbImage& image, std::string& error) {
  // Cleared first, so a caller who gets false holds an empty picture, not an old one.
  image = RgbImage{};
  std::string file = request.scene;
  if (file.size() < 4 || file.compare(file.size() - 4, 4, ".c4e") != 0) file += ".c4e";
  // Only bare names: the loader reads them under data\.
  if (file.find_first_of("/\\") != std::string::npos) {
    error = "--scene takes a scene name from data/, not a path";
    return false;
  }

  SceneRig gpu;
  if (!gpu.Initialize(request.width, request.height, error)) return false;

  platform::SetVirtualClockMilliseconds(kClockOriginMs);
  // Turns the clock off on each return below, before gpu is destroyed, since locals go in reverse
  // order.
  struct ClockOff {
    ~ClockOff() { platform::DisableVirtualClock(); }
  } clockOff;
  if (!gpu.library.Load(std::wstring(file.begin(), file.end()))) {
    error = "cannot load " + file;
    return false;
  }
  Scene& scene = *gpu.library.scenes.back();
  if (request.camera < 0 || request.camera >= static_cast<int>(scene.cameras.size())) {
    error = file + " has " + std::to_string(scene.cameras.size()) + " cameras; --camera " +
            std::to_string(request.camera) + " is not one of them";
    return false;
  }
  // Time 0 is let through even for a scene of zero duration; otherwise a 5000 ms scene takes 4999
  // and refuses 5000.
  if (request.timeMs < 0 || (request.timeMs > 0 && request.timeMs >= scene.duration)) {
    error = file + " lasts " + std::to_string(scene.duration) + " ms; --time " + std::to_string(request.timeMs) +
            " is past it";
    return false;
  }
  // Restarted while the clock still stands at the origin, so that the step to 1000 + timeMs leaves
  // the scene timeMs into its own time.
  scene.RestartClock();
  scene.cameraIndex = request.camera;
  platform::SetVirtualClockMilliseconds(kClockOriginMs + request.timeMs);
  // Twice: an object listed before its parent follows it one update late, as
  // in every frame of the running show but its first.
  scene.Update();
  scene.Update();

  D3DXMATRIX projection;
  // Both sides are cast before dividing: 1280 / 720 in integers would give an aspect of 1, not
  // 1.78.
  D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 4.0f,
                             static_cast<float>(request.width) / static_cast<float>(request.height), 1.0f, 10000.0f);
  const FLOAT black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  const bool shadows = request.shadows < 0 ? Shadowed(file) : request.shadows != 0;
  if (shadows) {
    // Drawn first because the scene pass below is told to use shadows.
    gpu.Begin(gpu.shadowTarget, black);
    gpu.Render(scene, true, true, projection);
  }
  gpu.Begin(gpu.sceneTarget, black);
  gpu.Render(scene, false, shadows, projection);
  if (!ReadPicture(gpu, image)) {
    error = "cannot read the picture back";
    return false;
  }
  return true;
}

bool RunScenePreviewCommand(int argc, const char* const* argv, int& status) {
  bool wanted = false;
  for (int i = 1; i < argc; ++i) wanted = wanted || std::strcmp(argv[i], "--scene") == 0;
  if (!wanted) return false;

  // Stands for every return in the parsing below; later steps set their own.
  status = 2;
  ScenePreviewRequest request;
  std::optional<std::string> dataFolder;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) {
      std::fprintf(stderr, "capture: %s needs a value\n", arg.c_str());
      return true;
    }
    const char* value = argv[++i];
    std::int64_t n = 0;
    // A number out of range makes its own test false, so --width 8 ends in the usage message just
    // like an unknown option.
    if (arg == "--scene") {
      request.scene = value;
    } else if (arg == "--out") {
      request.outPath = value;
    } else if (arg == "--camera" && ParseNumber(value, 0, 1000, n)) {
      request.camera = static_cast<int>(n);
    } else if (arg == "--time" && ParseNumber(value, 0, 10'000'000, n)) {
      request.timeMs = n;
    } else if (arg == "--data" && *value != '\0') {
      dataFolder = value;
    } else if ((arg == "--width" || arg == "--height") && ParseNumber(value, 16, 8192, n)) {
      (arg == "--width" ? request.width : request.height) = static_cast<int>(n);
    } else {
      std::fprintf(stderr,
                   "capture: unusable option '%s %s'\n"
                   "usage: capture --scene NAME [--camera K] [--time MS] [--width W] [--height H] [--out FILE] "
                   "[--data DIR]\n",
                   arg.c_str(), value);
      return true;
    }
  }
  if (request.scene.empty()) {
    std::fprintf(stderr, "capture: --scene needs a name\n");
    return true;
  }
  if (!UseDataFolderOf("capture", dataFolder)) {
    status = 1;
    return true;
  }
  std::string base = request.scene;
  // jupiter.c4e with camera 2 at 1500 ms is written to jupiter_cam2_1500.png.
  if (base.size() > 4 && base.compare(base.size() - 4, 4, ".c4e") == 0) base.resize(base.size() - 4);
  if (request.outPath.empty())
    request.outPath = base + "_cam" + std::to_string(request.camera) + "_" + std::to_string(request.timeMs) + ".png";

  RgbImage image;
  std::string error;
  if (!RenderScenePreview(request, image, error)) {
    std::fprintf(stderr, "capture: %s\n", error.c_str());
    status = 1;
    return true;
  }
  if (!WritePng(request.outPath, image, error)) {
    std::fprintf(stderr, "capture: cannot write %s\n", error.c_str());
    status = 1;
    return true;
  }
  status = 0;
  return true;
}
