#include "platform/d3d11/D3D11FaultInjection.h"

#include <execinfo.h>

#include <array>
#include <atomic>

#include "platform/d3d11/D3D11Log.h"

namespace d3d11 {
namespace {
constexpr std::size_t kKinds = static_cast<std::size_t>(CreationKind::Count);
// One device thread creates objects; the warm-up workers only compile.
std::array<unsigned, kKinds> counts{};
CreationKind armedKind = CreationKind::Count;
unsigned armedAt = 0;
std::atomic<unsigned> liveDevices{0};
bool notingSites = false;
std::array<std::vector<std::uint64_t>, kKinds> sites;

// The return addresses of the calling thread's stack, folded into one number.
std::uint64_t CallerChain() {
  void* frames[64];
  const int depth = backtrace(frames, 64);
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a over the addresses
  for (int i = 0; i < depth; ++i) {
    hash ^= reinterpret_cast<std::uintptr_t>(frames[i]);
    hash *= 1099511628211ull;
  }
  return hash;
}
}  // namespace

const char* CreationKindName(CreationKind kind) {
  static constexpr const char* kNames[kKinds] = {
      "buffer",      "texture",       "shader resource view", "render target view",
      "depth view",  "sampler state", "blend state",          "depth-stencil state",
      "rasterizer state", "input layout", "shader"};
  const auto i = static_cast<std::size_t>(kind);
  return i < kKinds ? kNames[i] : "unknown kind";
}

void FailNthCreation(CreationKind kind, unsigned n) {
  counts.fill(0);
  for (auto& list : sites) list.clear();
  armedKind = n == 0 ? CreationKind::Count : kind;
  armedAt = n;
}

unsigned CreationCount(CreationKind kind) {
  const auto i = static_cast<std::size_t>(kind);
  return i < kKinds ? counts[i] : 0;
}

void NoteCreationSites(bool on) { notingSites = on; }

const std::vector<std::uint64_t>& CreationSites(CreationKind kind) {
  static const std::vector<std::uint64_t> none;
  const auto i = static_cast<std::size_t>(kind);
  return i < kKinds ? sites[i] : none;
}

unsigned LiveDevices() { return liveDevices.load(); }
void NoteDeviceCreated() { ++liveDevices; }
void NoteDeviceDestroyed() { --liveDevices; }

bool CreationRefused(CreationKind kind, const char* call) {
  const auto i = static_cast<std::size_t>(kind);
  if (i >= kKinds) return false;
  const unsigned n = ++counts[i];
  if (notingSites) sites[i].push_back(CallerChain());
  if (kind != armedKind || n != armedAt) return false;
  Fail(E_OUTOFMEMORY, call, "%s %u refused by fault injection", CreationKindName(kind), n);
  return true;
}

}  // namespace d3d11
