// The capture tool's progress line on standard error, only when that is a
// terminal: frames run and to run (the show runs from t = 0, so the frames
// before a range count too), frames written, speed, and the time left at that
// speed. Redrawn at most ten times a second; the line ends when the tool does.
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
  explicit ExportProgress(const std::vector<CaptureFrame>& frames);
  void Show(size_t done, std::int64_t ms, int written);
  // Ends the line, so that a message can follow.
  void End();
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
};

// Ctrl-C (and SIGTERM) from here on only ask the tool to stop: the frame loop
// sees ExportStopRequested() and ends the output cleanly. A second Ctrl-C
// ends the tool at once.
void InstallExportStop();
bool ExportStopRequested();
