// The capture tool's progress line on standard error: frames run and to run
// (the show runs from t = 0, so the frames before a range count too), frames
// written, speed, and the time left at that speed. On a terminal it is redrawn
// in place at most ten times a second and ends when the tool does; on a log or
// a pipe whole lines come, the first at once and then one every kLogInterval.
// At the end, on any stream, one line says how fast the written frames went:
// from the end of the lead-in to the end (a video's encoder flush included).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/capture/CaptureOptions.h"

// The progress line's text, apart so that its figures can be checked.
std::string ProgressLine(size_t done, size_t total, size_t written, size_t toWrite, double seconds);
std::string SummaryLine(int written, double seconds);

class ExportProgress {
 public:
  static constexpr std::chrono::seconds kLogInterval{5};

  explicit ExportProgress(const std::vector<CaptureFrame>& frames);
  void Show(size_t done, std::int64_t ms, int written);
  // Ends the line, so that a message can follow.
  void End();
  // The output failed: no closing line claims frames were written.
  void Failed() { failed_ = true; }
  ~ExportProgress();

 private:
  size_t total_;
  size_t toWrite_ = 0;
  bool terminal_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point last_{};
  std::chrono::steady_clock::time_point rangeStart_;
  int written_ = 0;
  bool failed_ = false;
};

// Ctrl-C (and SIGTERM) from here on only ask the tool to stop: the frame loop
// sees ExportStopRequested() and ends the output cleanly. A second Ctrl-C
// ends the tool at once.
void InstallExportStop();
bool ExportStopRequested();
