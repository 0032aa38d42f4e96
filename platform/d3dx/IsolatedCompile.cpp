#include "platform/d3dx/IsolatedCompile.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

namespace d3dx {
namespace {

// Address sanitizer maps terabytes of shadow memory up front: an address-space
// limit would stop the server before it starts. Its own checks stand in.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLimitAddressSpace = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kLimitAddressSpace = false;
#else
constexpr bool kLimitAddressSpace = true;
#endif
#else
constexpr bool kLimitAddressSpace = true;
#endif

// A request or an outcome beyond this is refused (sources are 4 MiB at most).
constexpr std::uint64_t kMaxMessageBytes = std::uint64_t{64} << 20;
// Errors the server sends in place of an outcome it could not make.
constexpr const char* kOutOfMemory = "\x01memory";
constexpr const char* kException = "\x01exception";

class Writer {
 public:
  void U64(std::uint64_t v) { Raw(&v, sizeof v); }
  void Text(const std::string& s) {
    U64(s.size());
    Raw(s.data(), s.size());
  }
  void Bytes(const std::vector<std::uint8_t>& b) {
    U64(b.size());
    Raw(b.data(), b.size());
  }
  void Raw(const void* p, std::size_t n) {
    const auto* c = static_cast<const std::uint8_t*>(p);
    out.insert(out.end(), c, c + n);
  }
  std::vector<std::uint8_t> out;
};

class Reader {
 public:
  explicit Reader(const std::vector<std::uint8_t>& in) : in_(in) {}
  bool Raw(void* p, std::size_t n) {
    if (in_.size() - at_ < n) return false;
    std::memcpy(p, in_.data() + at_, n);
    at_ += n;
    return true;
  }
  bool U64(std::uint64_t& v) { return Raw(&v, sizeof v); }
  bool Text(std::string& s) {
    std::uint64_t n = 0;
    if (!U64(n) || n > in_.size() - at_) return false;
    s.assign(reinterpret_cast<const char*>(in_.data() + at_), n);
    at_ += n;
    return true;
  }
  bool Bytes(std::vector<std::uint8_t>& b) {
    std::uint64_t n = 0;
    if (!U64(n) || n > in_.size() - at_) return false;
    b.assign(in_.begin() + static_cast<std::ptrdiff_t>(at_), in_.begin() + static_cast<std::ptrdiff_t>(at_ + n));
    at_ += n;
    return true;
  }
  bool AtEnd() const { return at_ == in_.size(); }

 private:
  const std::vector<std::uint8_t>& in_;
  std::size_t at_ = 0;
};

bool SendAll(int fd, const void* data, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  while (size > 0) {
    // MSG_NOSIGNAL: a server that died must not take the program by SIGPIPE.
    const ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// The server's CPU limit ends a compile that computes for ever; one that
// waits for ever (a lock held at the fork) uses no CPU, so the wait for its
// answer is bounded too. A server that stays silent this long is killed and
// reported as out of time. Zero: no bound (the server's own side).
std::atomic<int> gReplyTimeoutMs{0};
constexpr int kReplyTimeoutMs = 90'000;

bool ReceiveAll(int fd, void* data, std::size_t size) {
  auto* p = static_cast<std::uint8_t*>(data);
  while (size > 0) {
    if (gReplyTimeoutMs > 0) {
      pollfd ready{fd, POLLIN, 0};
      const int polled = ::poll(&ready, 1, gReplyTimeoutMs.load());
      if (polled < 0 && errno == EINTR) continue;
      if (polled <= 0) return false;
    }
    const ssize_t n = ::recv(fd, p, size, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool SendMessage(int fd, const std::vector<std::uint8_t>& body) {
  const std::uint64_t size = body.size();
  return SendAll(fd, &size, sizeof size) && SendAll(fd, body.data(), body.size());
}

bool ReceiveMessage(int fd, std::vector<std::uint8_t>& body) {
  std::uint64_t size = 0;
  if (!ReceiveAll(fd, &size, sizeof size) || size > kMaxMessageBytes) return false;
  body.resize(static_cast<std::size_t>(size));
  return ReceiveAll(fd, body.data(), body.size());
}

// The process's mapped size now, from /proc/self/statm (pages).
std::uint64_t MappedBytes() {
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return 0;
  unsigned long long pages = 0;
  const int read = std::fscanf(f, "%llu", &pages);
  std::fclose(f);
  return read == 1 ? pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)) : 0;
}

// Each compile gets kCompilerCpuSeconds on top of what the server has used.
// Only the soft limit moves (SIGXCPU ends the server there): raising a hard
// limit takes a privilege, so a hard limit set for the first compile would end
// the server once all its compiles together had used that much.
void LimitNextCompile() {
  rusage used{};
  ::getrusage(RUSAGE_SELF, &used);
  const rlim_t spent = static_cast<rlim_t>(used.ru_utime.tv_sec + used.ru_stime.tv_sec + 1);
  rlimit cpu{};
  if (::getrlimit(RLIMIT_CPU, &cpu) != 0) return;
  cpu.rlim_cur = spent + kCompilerCpuSeconds;
  if (cpu.rlim_max != RLIM_INFINITY && cpu.rlim_cur > cpu.rlim_max) cpu.rlim_cur = cpu.rlim_max;
  ::setrlimit(RLIMIT_CPU, &cpu);
}

CompileOutcome Serve(const std::vector<std::uint8_t>& body, CompileFunction compile) {
  CompileRequest request;
  Reader in(body);
  if (!in.Text(request.text) || !in.Text(request.original) || !in.Text(request.fileName) ||
      !in.Text(request.entryPoint) || !in.Raw(&request.stage, 1) || !in.Text(request.dumpDirectory) ||
      !in.Text(request.dumpTag) || !in.AtEnd()) {
    CompileOutcome broken;
    broken.errors = kException;
    return broken;
  }
  return compile(request);
}

[[noreturn]] void RunServer(int fd, CompileFunction compile) {
  // A crash here is the compiler's, reported by the program from outside: the
  // program's own crash handlers (and a sanitizer's) are not for this process.
  for (const int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGXCPU}) ::signal(sig, SIG_DFL);
  // The server never outlives the program that forked it.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  gReplyTimeoutMs = 0;
  if (kLimitAddressSpace) {
    const rlim_t bytes = static_cast<rlim_t>(MappedBytes() + kCompilerMemoryBytes);
    rlimit memory{bytes, bytes};
    ::setrlimit(RLIMIT_AS, &memory);
  }
  std::vector<std::uint8_t> body;
  while (ReceiveMessage(fd, body)) {
    LimitNextCompile();
    CompileOutcome outcome;
    try {
      outcome = Serve(body, compile);
    } catch (const std::bad_alloc&) {
      outcome = {};
      outcome.errors = kOutOfMemory;
    } catch (...) {
      outcome = {};
      outcome.errors = kException;
    }
    bool sent = false;
    try {
      Writer out;
      out.Raw(&outcome.hr, sizeof outcome.hr);
      out.Bytes(outcome.code);
      out.Text(outcome.errors);
      sent = SendMessage(fd, out.out);
    } catch (...) {
    }
    if (!sent) break;
  }
  // No exit handlers, no buffers flushed twice: the program owns all of that.
  ::_exit(0);
}

std::string DeathReason(int status) {
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    if (sig == SIGXCPU || sig == SIGKILL) return "compiler ran out of time";
    const char* name = ::strsignal(sig);
    return std::string("compiler crashed (") + (name != nullptr ? name : "signal " + std::to_string(sig)) + ")";
  }
  return "compiler ended without a result";
}

// Forks a server on `serverFd`; -1 with errno set when the fork fails. The
// server keeps only that socket and the standard streams: a copy of the
// program's end of its own socket, or of another server's, would keep that
// socket open after the program closes it, and the server would never hear
// that it is to end.
pid_t ForkOnThisThread(int serverFd, CompileFunction compile) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (serverFd > 3) ::close_range(3, static_cast<unsigned>(serverFd) - 1, 0);
    ::close_range(static_cast<unsigned>(serverFd) + 1, ~0u, 0);
    RunServer(serverFd, compile);
  }
  return pid;
}

// A server's death signal comes when the thread that forked it ends, not
// when the program does: servers forked by a short-lived thread (one of a
// batch of compiles) would die with it. So servers are forked by one thread
// that lives as long as the program, which the asking thread waits for.
class Forker {
 public:
  static Forker& Instance() {
    // Never destroyed: the thread is still waiting when the program exits.
    static Forker* forker = new Forker();
    return *forker;
  }

  pid_t Fork(int serverFd, CompileFunction compile) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!running_) return ForkOnThisThread(serverFd, compile);
    asked_.wait(lock, [&] { return !request_; });
    request_ = Request{serverFd, compile};
    asked_.notify_all();
    answered_.wait(lock, [&] { return answer_.has_value(); });
    const Answer answer = *answer_;
    answer_.reset();
    request_.reset();
    asked_.notify_all();
    errno = answer.error;
    return answer.pid;
  }

 private:
  struct Request {
    int serverFd;
    CompileFunction compile;
  };
  struct Answer {
    pid_t pid;
    int error;
  };

  Forker() {
    try {
      std::thread([this] { Run(); }).detach();
      running_ = true;
    } catch (const std::system_error&) {
      running_ = false;  // each asking thread forks for itself then
    }
  }

  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      asked_.wait(lock, [&] { return request_ && !answer_; });
      const Request r = *request_;
      const pid_t pid = ForkOnThisThread(r.serverFd, r.compile);
      answer_ = Answer{pid, errno};
      answered_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable asked_, answered_;
  std::optional<Request> request_;
  std::optional<Answer> answer_;
  bool running_ = false;
};

pid_t ForkServer(int serverFd, CompileFunction compile) {
  return Forker::Instance().Fork(serverFd, compile);
}

class CompileServer {
 public:
  ~CompileServer() { Stop(); }

  CompileOutcome Compile(const CompileRequest& request, CompileFunction compile) {
    const std::lock_guard<std::mutex> lock(mutex_);
    auto failure = [&](const std::string& reason) {
      CompileOutcome outcome;
      outcome.errors = request.fileName + ": error: " + reason;
      return outcome;
    };
    if (fd_ < 0 && !Start(compile)) return failure(std::string("cannot start the compiler: ") + std::strerror(errno));
    Writer out;
    out.Text(request.text);
    out.Text(request.original);
    out.Text(request.fileName);
    out.Text(request.entryPoint);
    out.Raw(&request.stage, 1);
    out.Text(request.dumpDirectory);
    out.Text(request.dumpTag);
    std::vector<std::uint8_t> body;
    gReplyTimeoutMs = kReplyTimeoutMs;
    if (!SendMessage(fd_, out.out) || !ReceiveMessage(fd_, body)) return failure(Stop());
    CompileOutcome outcome;
    Reader in(body);
    if (!in.Raw(&outcome.hr, sizeof outcome.hr) || !in.Bytes(outcome.code) || !in.Text(outcome.errors) || !in.AtEnd())
      return failure(Stop());
    if (outcome.errors == kOutOfMemory) {
      // The server's heap may be in any state after that: start afresh.
      Stop();
      return failure("compiler ran out of memory");
    }
    if (outcome.errors == kException) return failure("compiler failed with an exception");
    return outcome;
  }

 private:
  bool Start(CompileFunction compile) {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return false;
    const pid_t pid = ForkServer(fds[1], compile);
    const int forkError = errno;
    ::close(fds[1]);
    if (pid < 0) {
      ::close(fds[0]);
      errno = forkError;
      return false;
    }
    fd_ = fds[0];
    pid_ = pid;
    return true;
  }

  // Ends the server and says how it ended. An idle server ends when its
  // socket closes; one that is still there after a while (stuck in a
  // compile) is killed.
  std::string Stop() {
    if (fd_ < 0) return "compiler ended without a result";
    ::close(fd_);
    fd_ = -1;
    int status = 0;
    // A server that broke the connection by dying is gone within moments.
    for (int i = 0; i < 200; ++i) {
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return DeathReason(status);
      }
      ::usleep(10000);
    }
    ::kill(pid_, SIGKILL);
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return DeathReason(status);
  }

  std::mutex mutex_;
  int fd_ = -1;
  pid_t pid_ = -1;
};

// The servers of one compile function. A compile takes an idle server, or
// forks another while there are fewer than kMaxServers, or waits for one.
class ServerPool {
 public:
  CompileOutcome Compile(const CompileRequest& request, CompileFunction compile) {
    CompileServer* server = Acquire();
    CompileOutcome outcome = server->Compile(request, compile);
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      idle_.push_back(server);
    }
    ready_.notify_one();
    return outcome;
  }

 private:
  CompileServer* Acquire() {
    std::unique_lock<std::mutex> lock(mutex_);
    ready_.wait(lock, [&] { return !idle_.empty() || servers_.size() < CompileServersAtOnce(); });
    if (!idle_.empty()) {
      CompileServer* server = idle_.back();
      idle_.pop_back();
      return server;
    }
    servers_.push_back(std::make_unique<CompileServer>());
    return servers_.back().get();
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::vector<std::unique_ptr<CompileServer>> servers_;
  std::vector<CompileServer*> idle_;
};

}  // namespace

// Each server may take kCompilerMemoryBytes: a few, not one per core of a
// large machine.
std::size_t CompileServersAtOnce() {
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp<std::size_t>(cores, 1, kMaxCompileServers);
}

CompileOutcome CompileIsolated(const CompileRequest& request, CompileFunction compile) {
  // Servers per compile function: a server runs the function it was forked with.
  static std::mutex mutex;
  static std::map<CompileFunction, ServerPool> pools;
  ServerPool* pool = nullptr;
  {
    const std::lock_guard<std::mutex> lock(mutex);
    pool = &pools[compile];
  }
  return pool->Compile(request, compile);
}

}  // namespace d3dx
