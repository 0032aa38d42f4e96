// The one line the stand-in writes when a call asks for something it does not
// support (or that Direct3D itself refuses); the call then fails with the code
// Direct3D would return.
#pragma once

#include <string>

#include "platform/win32/WinTypes.h"

namespace d3d11 {

constexpr const char* kLayer = "d3d11";

// Writes "d3d11: <call>: <RESULT>: <message>" (StandInLog.h) to standard
// error and returns `result`.
[[gnu::format(printf, 3, 4)]] HRESULT Fail(HRESULT result, const char* call, const char* format, ...);
// "d3d11: <call>: <message>" for calls without a result (context setters).
[[gnu::format(printf, 2, 3)]] void Warn(const char* call, const char* format, ...);

// The last such line without its "d3d11: " prefix, and how many were written:
// a start-up step that fails names the refused call in its message.
std::string LastFailure();
unsigned FailureCount();

// Direct3D clears a call's out-pointer before anything can fail, so a caller
// never reads a stale object after a refusal.
template <class Interface>
void NullOut(Interface** out) {
  if (out != nullptr) *out = nullptr;
}

// Gives a created object to the caller's out-pointer; with none, Direct3D's
// "would have succeeded" (S_FALSE) and the object goes again.
template <class Interface, class Created>
HRESULT HandOut(Created* created, Interface** out) {
  if (out == nullptr) {
    created->Release();
    return S_FALSE;
  }
  *out = created;
  return S_OK;
}

}  // namespace d3d11
