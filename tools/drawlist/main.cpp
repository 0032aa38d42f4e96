// drawlist: records the draw variants of the whole show and writes the
// warm-up's table, or checks that the table holds every one.
//
//   drawlist --write demo/ShowDrawVariants.cpp [--size W H] [--fps N]
//   drawlist --check [--size W H] [--fps N]
//
// Run from the repository root (the show reads data/). Mesa's no-op driver
// (GALLIUM_NOOP=1) records the same variants in a fraction of the time: the
// variants are the program's own state, not the driver's.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/drawlist/ShowDrawRecorder.h"

int main(int argc, char** argv) {
  int width = 1280, height = 720, fps = 30;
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
      fps = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: %s (--write FILE | --check) [--size W H] [--fps N]\n", argv[0]);
      return 2;
    }
  }
  if ((write == nullptr) == !check || width < 8 || height < 8 || fps < 1 || fps > 240) {
    std::fprintf(stderr, "drawlist: give one of --write FILE and --check, a size of at least 8 and 1..240 fps\n");
    return 2;
  }
  const ShowDrawRecord record = RecordShowDraws(width, height, fps);
  if (!record.ok) {
    std::fprintf(stderr, "drawlist: %s\n", record.error.c_str());
    return 1;
  }
  std::printf("drawlist: %d frames, %zu variants in the loading, %zu more in the frames, %zu not in the table\n",
              record.frameCount, record.loading.size(), record.frames.size(), record.unwarmed.size());
  if (check) return record.unwarmed.empty() ? 0 : 1;
  // The loading's own draws (the loading picture) compile before the warm-up
  // waits; only the frames' variants go into the table.
  const std::string source = ShowDrawTableSource(record.frames, width, height, fps);
  std::FILE* file = std::fopen(write, "wb");
  if (!file || std::fwrite(source.data(), 1, source.size(), file) != source.size() || std::fclose(file) != 0) {
    std::fprintf(stderr, "drawlist: %s: cannot write\n", write);
    return 1;
  }
  return 0;
}
