/*
 * Turns SIGINT and SIGTERM into a flag that ordinary code polls. The handler only touches atomics,
 * write and _exit, since little else may run inside a signal handler.
 */
#include "platform/win32/QuitSignals.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace {

std::atomic<int> gSignals{0};   // received so far
std::atomic<bool> gPending{false};  // received and not yet taken

void OnQuitSignal(int number) {
  // fetch_add returns the count before this signal, and taking the flag does not reset it. A
  // second signal therefore exits even after the first was handled, with SIGINT (2) giving status
  // 130.
  if (gSignals.fetch_add(1) >= 1) {
    static const char kForced[] = "tessary: quitting at once\n";
    const ssize_t ignored = write(STDERR_FILENO, kForced, sizeof(kForced) - 1);
    (void)ignored;
    _exit(128 + number);
  }
  gPending.store(true);
}

}  // namespace

namespace platform::win32 {

void InstallQuitSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool TakeQuitSignal() { return gPending.exchange(false); }
bool QuitSignalPending() { return gPending.load(); }

}  // namespace platform::win32
