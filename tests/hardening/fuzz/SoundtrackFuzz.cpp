// libFuzzer target for the soundtrack's open and decode as the capture tool
// runs them: the input is written as a file and loaded. Any bytes must give
// sound within the length bound or a failure with a reason naming the file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/capture/SoundtrackPcm.h"

namespace {
std::string gPath;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gPath = (std::filesystem::temp_directory_path() / ("soundtrack-fuzz-" + std::to_string(::getpid()) + ".mp3")).string();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FILE* f = std::fopen(gPath.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  if (std::fclose(f) != 0) std::abort();
  SoundtrackPcm soundtrack;
  std::string error;
  if (!soundtrack.Load(gPath, error)) {
    if (error.rfind(gPath + ": ", 0) != 0) std::abort();
    return 0;
  }
  if (soundtrack.SampleRate() <= 0 || soundtrack.Samples() <= 0) std::abort();
  if (soundtrack.Samples() > soundtrack.SampleRate() * 20 * 60 + 1152 * 64) std::abort();
  return 0;
}
