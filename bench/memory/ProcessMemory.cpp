/*
 * Reads this process's memory figures from /proc and the C library's allocator. A sample combines
 * three sources: the status file, the smaps rollup and mallinfo2, all turned into units of 1024 *
 * 1024 bytes. Figures that can't be read come out as 0. Resetting the peak first makes a later
 * sample's peak cover only the time since.
 */
#include "bench/memory/ProcessMemory.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr double kKbPerMb = 1024.0;

// The "Name:   123 kB" lines of a /proc file, by name.
void ReadKbFields(const char* path, const char* const* names, double* values, int count) {
  FILE* file = std::fopen(path, "r");
  if (file == nullptr) return;
  char line[256];
  while (std::fgets(line, sizeof line, file) != nullptr) {
    for (int i = 0; i < count; ++i) {
      const size_t n = std::strlen(names[i]);
      // The colon test stops a name from matching a longer field that merely starts with it.
      if (std::strncmp(line, names[i], n) == 0 && line[n] == ':') {
        double kb = 0.0;
        if (std::sscanf(line + n + 1, "%lf", &kb) == 1) values[i] = kb;
      }
    }
  }
  std::fclose(file);
}

}  // namespace

MemorySample SampleMemory() {
  MemorySample s;
  const char* const status[] = {"VmRSS", "VmHWM", "Threads"};
  double statusValues[3] = {0, 0, 0};
  ReadKbFields("/proc/self/status", status, statusValues, 3);
  s.rssMb = statusValues[0] / kKbPerMb;
  s.peakMb = statusValues[1] / kKbPerMb;
  s.threads = static_cast<int>(statusValues[2]);
  const char* const rollup[] = {"Rss", "Anonymous"};
  double rollupValues[2] = {0, 0};
  ReadKbFields("/proc/self/smaps_rollup", rollup, rollupValues, 2);
  s.anonMb = rollupValues[1] / kKbPerMb;
  // Whatever is resident but not anonymous counts here, shared memory included.
  s.fileMb = (rollupValues[0] - rollupValues[1]) / kKbPerMb;
  const struct mallinfo2 info = mallinfo2();
  s.mallocUsedMb = static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
  s.mallocFreeMb = static_cast<double>(info.fordblks) / (1024.0 * 1024.0);
  return s;
}

double ResidentMb() {
  FILE* file = std::fopen("/proc/self/statm", "r");
  if (file == nullptr) return 0.0;
  long pages = 0, resident = 0;
  const int read = std::fscanf(file, "%ld %ld", &pages, &resident);
  std::fclose(file);
  if (read != 2) return 0.0;
  // The file counts pages: 25600 pages of 4096 bytes give 100.
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

bool ResetPeakRss() {
  FILE* file = std::fopen("/proc/self/clear_refs", "w");
  if (file == nullptr) return false;
  const bool ok = std::fputs("5", file) >= 0;
  // The write is buffered, so a refusal by the kernel may show only when closing.
  return std::fclose(file) == 0 && ok;
}
