// The HLSL compiler underneath is a large library that was never meant for
// hostile text: the limits in ShaderSourceLimits stop the shapes known to
// break it, and this stops the rest. Compiles run in compile servers, child
// processes forked when a compile finds none idle (so nothing is loaded
// again), each under an address-space limit and a CPU-time limit per
// compile; requests and outcomes travel over a socket pair. A server that
// crashes, runs out of memory or out of time becomes a compile report with
// that reason, and the next compile forks a fresh one. A server keeps the
// compiler's tables warm between compiles, so a compile costs what it cost
// in-process plus one round trip.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/WinTypes.h"

namespace d3dx {

struct CompileRequest {
  std::string text;      // what the compiler sees (macros prefixed)
  std::string original;  // the file's own text, for messages
  std::string fileName;
  std::string entryPoint;
  std::uint8_t stage = 0;  // shadercode::Stage
  std::string dumpDirectory;
  std::string dumpTag;  // added to the entry point in dumped file names
};

// What a compile hands back: the result, the code blob's bytes on success,
// the error text (possibly empty) otherwise.
struct CompileOutcome {
  HRESULT hr = E_FAIL;
  std::vector<std::uint8_t> code;
  std::string errors;
};

using CompileFunction = CompileOutcome (*)(const CompileRequest&);

// Memory the compile server may take on top of what the process maps when it
// is forked.
constexpr std::uint64_t kCompilerMemoryBytes = std::uint64_t{1} << 30;
// CPU seconds one compile may take (the program's shaders take milliseconds).
constexpr int kCompilerCpuSeconds = 20;

// Compile servers that may run at once per compile function.
constexpr std::size_t kMaxCompileServers = 4;

// Runs `compile` on `request` in the compile server and returns its outcome;
// when the server does not deliver one, an E_FAIL outcome whose errors read
// "<fileName>: error: compiler ran out of memory" (or "... out of time",
// "... crashed (Segmentation fault)"). Each compile function has servers of
// its own. Safe to call from several threads: compiles from different
// threads run at once in servers of their own, up to kMaxCompileServers (at
// most one per core), and queue beyond that.
CompileOutcome CompileIsolated(const CompileRequest& request, CompileFunction compile);

// How many compiles CompileIsolated runs at once for one compile function.
std::size_t CompileServersAtOnce();

}  // namespace d3dx
