// A test-only seam: makes the N-th creation of one kind of object fail, so a
// test can prove that every set-up step, even one that cannot fail for real,
// fails cleanly and tears down what exists. Nothing in the product arms it;
// disarmed, each creation costs one counter increment.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win32/WinTypes.h"

namespace d3d11 {

enum class CreationKind {
  Buffer,
  Texture2D,
  ShaderResourceView,
  RenderTargetView,
  DepthStencilView,
  SamplerState,
  BlendState,
  DepthStencilState,
  RasterizerState,
  InputLayout,
  Shader,
  Count
};

const char* CreationKindName(CreationKind kind);

// Tests: counts restart at zero, and the `n`-th creation of `kind` from now
// (1 is the next) is refused with E_OUTOFMEMORY; `n` 0 arms nothing.
void FailNthCreation(CreationKind kind, unsigned n);
// Creations of `kind` since the last FailNthCreation, the refused one included.
unsigned CreationCount(CreationKind kind);

// Tests: while on, each creation also notes the place in the code that asked
// for it (its chain of callers, as one number), so that a test can refuse one
// creation of each place instead of every creation.
void NoteCreationSites(bool on);
// The place of each creation of `kind` since the last FailNthCreation, in
// order (noted ones only); equal numbers are the same chain of callers.
const std::vector<std::uint64_t>& CreationSites(CreationKind kind);

// Tests: devices alive now. Every object a device made holds its device, so
// none left after a teardown means nothing it made was left either.
unsigned LiveDevices();
// The device's constructor and destructor.
void NoteDeviceCreated();
void NoteDeviceDestroyed();

// Each Create* call: counts the creation; when it is the armed one, writes the
// stand-in's failure line and returns true, and the call returns E_OUTOFMEMORY.
bool CreationRefused(CreationKind kind, const char* call);

}  // namespace d3d11
