// drawlist: records the draw variants of the whole show and writes the
// warm-up's table, or checks that the table holds every one.
//
//   drawlist --write demo/ShowDrawVariants.cpp [--size W H] [--fps N]...
//   drawlist --check [--size W H] [--fps N]...
//
// Each --fps plays the whole show once at that step; the table is the union.
// The default steps 30, 5 and 2: some of the show's logic follows the frame
// time, and a software GL gives a user frames far apart.
//
// The data folder is found as the player finds its own, so the build tree's
// generated content is used from anywhere. Mesa's no-op driver
// (GALLIUM_NOOP=1) records the same variants in a fraction of the time: the
// variants are the program's own state, not the driver's.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/DataFolder.h"
#include "tools/drawlist/ShowDrawRecorder.h"

int main(int argc, char** argv) {
  int width = 1280, height = 720;
  std::vector<int> steps;
  const char* write = nullptr;
  bool check = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--write") && i + 1 < argc) {
      write = argv[++i];
    } else if (!std::strcmp(argv[i], "--check")) {
      check = true;
    } else if (!std::strcmp(argv[i], "--size") && i + 2 < argc) {
      width = std::atoi(argv[++i]);
      height = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--fps") && i + 1 < argc) {
      steps.push_back(std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: %s (--write FILE | --check) [--size W H] [--fps N]\n", argv[0]);
      return 2;
    }
  }
  if (steps.empty()) steps = {30, 5, 2};
  bool stepsOk = true;
  for (int fps : steps) stepsOk = stepsOk && fps >= 1 && fps <= 240;
  if ((write == nullptr) == !check || width < 8 || height < 8 || !stepsOk) {
    std::fprintf(stderr, "drawlist: give one of --write FILE and --check, a size of at least 8 and 1..240 fps\n");
    return 2;
  }
  if (!UseDataFolderOf("drawlist", std::nullopt)) return 1;
  std::vector<d3d11::DrawVariant> all;
  std::set<std::string> seen;
  std::size_t unwarmed = 0;
  for (int fps : steps) {
    const ShowDrawRecord record = RecordShowDraws(width, height, fps);
    if (!record.ok) {
      std::fprintf(stderr, "drawlist: %s\n", record.error.c_str());
      return 1;
    }
    std::printf("drawlist: %d fps: %d frames, %zu variants, %zu not warmed\n", fps, record.frameCount,
                record.frames.size(), record.unwarmed.size());
    unwarmed += record.unwarmed.size();
    // The loading's own draws (the loading picture) compile before the
    // warm-up waits; only the frames' variants go into the table.
    for (const d3d11::DrawVariant& v : record.frames)
      if (seen.insert(v.ToText()).second) all.push_back(v);
  }
  if (check) return unwarmed == 0 ? 0 : 1;
  std::string rates;
  for (int fps : steps) rates += (rates.empty() ? "" : ", ") + std::to_string(fps);
  const std::string source = ShowDrawTableSource(all, width, height, rates);
  std::FILE* file = std::fopen(write, "wb");
  if (!file || std::fwrite(source.data(), 1, source.size(), file) != source.size() || std::fclose(file) != 0) {
    std::fprintf(stderr, "drawlist: %s: cannot write\n", write);
    return 1;
  }
  return 0;
}
