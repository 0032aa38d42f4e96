// This process's memory as the kernel and the C library see it: the resident
// set now and its peak (which can be reset, so that each stretch of a run has
// a peak of its own), what of it is anonymous or file-backed, and what malloc
// holds (in use, and free but kept from the kernel). llvmpipe keeps textures,
// buffers and its binned scenes in malloc'd memory, so malloc covers the
// driver's memory too; the split by owner takes heaptrack.
#pragma once

#include <cstdint>

struct MemorySample {
  double rssMb = 0.0;        // resident now
  double peakMb = 0.0;       // resident at most since the last ResetPeakRss
  double anonMb = 0.0;       // anonymous resident pages (heaps, mappings of the driver)
  double fileMb = 0.0;       // file-backed resident pages (code, data files)
  double mallocUsedMb = 0.0;  // in use in malloc's arenas and its own mappings
  double mallocFreeMb = 0.0;  // free in the arenas, still resident or not
  int threads = 0;
};

// All fields; rss and peak from /proc/self/status, the split from
// /proc/self/smaps_rollup, malloc's from mallinfo2.
MemorySample SampleMemory();
// Only the resident set now (cheap enough to ask after every frame).
double ResidentMb();
// Starts a new peak from the resident set now (Linux's clear_refs "5"); false
// where the kernel does not allow it.
bool ResetPeakRss();
