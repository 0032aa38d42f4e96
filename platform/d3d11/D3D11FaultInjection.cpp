#include "platform/d3d11/D3D11FaultInjection.h"

#include <array>

#include "platform/d3d11/D3D11Log.h"

namespace d3d11 {
namespace {
constexpr std::size_t kKinds = static_cast<std::size_t>(CreationKind::Count);
// One device thread creates objects; the warm-up workers only compile.
std::array<unsigned, kKinds> counts{};
CreationKind armedKind = CreationKind::Count;
unsigned armedAt = 0;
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
  armedKind = n == 0 ? CreationKind::Count : kind;
  armedAt = n;
}

unsigned CreationCount(CreationKind kind) {
  const auto i = static_cast<std::size_t>(kind);
  return i < kKinds ? counts[i] : 0;
}

bool CreationRefused(CreationKind kind, const char* call) {
  const auto i = static_cast<std::size_t>(kind);
  if (i >= kKinds) return false;
  const unsigned n = ++counts[i];
  if (kind != armedKind || n != armedAt) return false;
  Fail(E_OUTOFMEMORY, call, "%s %u refused by fault injection", CreationKindName(kind), n);
  return true;
}

}  // namespace d3d11
