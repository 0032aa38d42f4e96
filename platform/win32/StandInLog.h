// The one line format every stand-in layer writes to standard error:
//
//   layer: Call: reason
//
// `layer` is the family ("d3d11", "dxgi", "d3dx", "win32", "bass"), `Call` the
// interface call (or the GL entry point) that refused or failed. A refusal
// with a result code starts its reason with the code's name, so that
// "d3d11: CreateBuffer: E_NOTIMPL" is a stable id that callers and tests can
// match while the words after it stay free.
#pragma once

#include <cstdarg>
#include <cstddef>

#include "platform/win32/WinTypes.h"

namespace platform {

// "E_NOTIMPL", "E_INVALIDARG", ...; the hexadecimal value for others.
const char* ResultName(HRESULT result);

// Writes "layer: call: reason" (the reason formatted from `format`).
[[gnu::format(printf, 3, 4)]] void LogLine(const char* layer, const char* call, const char* format, ...);
// Writes "layer: call: RESULT_NAME: reason" and returns `result`.
[[gnu::format(printf, 4, 5)]] HRESULT LogRefusal(const char* layer, HRESULT result, const char* call,
                                                 const char* format, ...);

// The formatted text after "layer: " of the line (without the newline);
// `result` 0 leaves the code out. Writes it to standard error.
std::size_t WriteLogLine(const char* layer, HRESULT result, const char* call, const char* format, va_list args,
                         char* text, std::size_t capacity);

}  // namespace platform
