#include "app/ExitAtOnce.h"

#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr std::size_t kHolderStack = 64 * 1024;
pid_t gProgram = 0;

// The holder runs on the program's memory and with its thread storage, so it
// makes raw system calls only. It keeps none of the program's files open (the
// display and the sound server see the program go at once), waits until the
// program is gone (it is then handed to another parent) and ends, the last
// user of the memory.
int HoldMemoryUntilTheProgramEnds(void*) {
  // The program's signal handlers are not for the holder to run.
  const std::uint64_t all = ~std::uint64_t{0};
  syscall(SYS_rt_sigprocmask, SIG_BLOCK, &all, nullptr, sizeof all);
  if (syscall(SYS_close_range, 0u, ~0u, 0u) != 0)
    for (long fd = 0; fd < 4096; ++fd) syscall(SYS_close, fd);
  const timespec tick{0, 1'000'000};
  while (syscall(SYS_getppid) == gProgram) syscall(SYS_nanosleep, &tick, nullptr);
  syscall(SYS_exit_group, 0);
  return 0;
}

}  // namespace

void ExitAtOnce(int status) {
  std::fflush(nullptr);
  gProgram = getpid();
  // Without a holder the process still ends, only later.
  void* stack = mmap(nullptr, kHolderStack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (stack != MAP_FAILED)
    clone(HoldMemoryUntilTheProgramEnds, static_cast<char*>(stack) + kHolderStack, CLONE_VM | SIGCHLD, nullptr);
  std::_Exit(status);
}
