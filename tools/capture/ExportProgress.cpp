/*
 * Formats and prints export progress on standard error, and holds the stop flag that signals set.
 * Each Show call hands its counts and the time since construction to ProgressLine, then prints at
 * most one line per interval. The destructor ends an open terminal line and prints SummaryLine,
 * timed from rangeStart_ rather than start_. The signal part shares no state with the class:
 * OnStop sets gStop and ExportStopRequested reads it.
 */
#include "tools/capture/ExportProgress.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>

namespace {

// A signal handler may safely store to this type, and volatile makes the polling loop read it
// afresh.
volatile sig_atomic_t gStop = 0;

void OnStop(int) { gStop = 1; }

// Rounds to the nearest second first, so 59.6 gives "1:00" and not "0:60". Minutes run on past an
// hour: 3700 gives "61:40".
std::string Clock(double seconds) {
  const long s = static_cast<long>(seconds + 0.5);
  char text[32];
  std::snprintf(text, sizeof(text), "%ld:%02ld", s / 60, s % 60);
  return text;
}

}  // namespace

std::string ProgressLine(size_t done, size_t total, size_t written, size_t toWrite, double seconds) {
  const double fps = seconds > 0.0 ? static_cast<double>(done) / seconds : 0.0;
  // The subtraction is unsigned, so done must not exceed total. With 50 of 200 frames done in 10
  // s, 5 fps leaves 150 / 5 = 30 s, shown as "0:30".
  const std::string left = fps > 0.0 ? Clock(static_cast<double>(total - done) / fps) : "-:--";
  char text[160];
  std::snprintf(text, sizeof(text), "capture: frame %zu/%zu, written %zu/%zu, %.1f fps, %s left", done, total,
                written, toWrite, fps, left.c_str());
  return text;
}

std::string SummaryLine(int written, double seconds) {
  char text[120];
  std::snprintf(text, sizeof(text), "capture: %d frames written in %.1f s (%.2f fps)", written, seconds,
                seconds > 0.0 ? written / seconds : 0.0);
  return text;
}

ExportProgress::ExportProgress(const std::vector<CaptureFrame>& frames)
    : total_(frames.size()),
      terminal_(isatty(fileno(stderr)) != 0),
      start_(std::chrono::steady_clock::now()),
      rangeStart_(start_) {
  for (const CaptureFrame& f : frames) toWrite_ += f.write ? 1 : 0;
}

void ExportProgress::Show(size_t done, std::int64_t, int written) {
  const auto now = std::chrono::steady_clock::now();
  // Moves along while nothing is written, so it rests at the last call before the first written
  // frame.
  if (written == 0) rangeStart_ = now;
  written_ = written;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  const std::string line = ProgressLine(done, total_, static_cast<size_t>(written), toWrite_, seconds);
  if (!terminal_) {
    // A log or a pipe gets whole lines: the first at once (it tells the
    // total), then one every few seconds.
    if (now - last_ < kLogInterval) return;
    last_ = now;
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    return;
  }
  // The last frame skips the limit, so the full count is shown and End runs below.
  if (done != total_ && now - last_ < std::chrono::milliseconds(100)) return;
  last_ = now;
  // Padded so that a shorter line fully covers the previous one.
  std::fprintf(stderr, "\r%-78s", line.c_str());
  std::fflush(stderr);
  shown_ = true;
  if (done == total_) End();
}

void ExportProgress::End() {
  if (shown_) std::fputc('\n', stderr);
  shown_ = false;
}

ExportProgress::~ExportProgress() {
  End();
  if (written_ == 0 || failed_) return;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - rangeStart_).count();
  std::fprintf(stderr, "%s\n", SummaryLine(written_, seconds).c_str());
}

void InstallExportStop() {
  struct sigaction action {};
  action.sa_handler = OnStop;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;  // the second one is not caught
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool ExportStopRequested() { return gStop != 0; }
