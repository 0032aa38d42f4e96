#include "platform/win32/StandInLog.h"

#include <cstdio>

namespace platform {
namespace {

struct NamedResult {
  HRESULT value;
  const char* name;
};

// The codes the stand-ins return. The DXGI ones are declared with the DXGI
// family (platform/dxgi/DXGI.h), which sits above this file.
constexpr NamedResult kResultNames[] = {
    {E_NOTIMPL, "E_NOTIMPL"},
    {E_NOINTERFACE, "E_NOINTERFACE"},
    {E_POINTER, "E_POINTER"},
    {E_FAIL, "E_FAIL"},
    {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
    {E_INVALIDARG, "E_INVALIDARG"},
    {static_cast<HRESULT>(0x887A0001u), "DXGI_ERROR_INVALID_CALL"},
    {static_cast<HRESULT>(0x887A0002u), "DXGI_ERROR_NOT_FOUND"},
    {static_cast<HRESULT>(0x887A0003u), "DXGI_ERROR_MORE_DATA"},
    {static_cast<HRESULT>(0x887A0004u), "DXGI_ERROR_UNSUPPORTED"},
    {static_cast<HRESULT>(0x887A000Au), "DXGI_ERROR_WAS_STILL_DRAWING"},
    {static_cast<HRESULT>(0x887A0022u), "DXGI_ERROR_NOT_CURRENTLY_AVAILABLE"},
};

}  // namespace

// Searches the table in order. A code that is not listed is formatted into a buffer owned by the
// thread, so that text lasts only until the same thread asks for another unlisted code. S_FALSE,
// for example, gives "0x00000001".
const char* ResultName(HRESULT result) {
  for (const NamedResult& r : kResultNames)
    if (r.value == result) return r.name;
  static thread_local char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(result));
  return hex;
}

std::size_t WriteLogLine(const char* layer, HRESULT result, const char* call, const char* format, va_list args,
                         char* text, std::size_t capacity) {
  int used = result != S_OK ? std::snprintf(text, capacity, "%s: %s: ", call, ResultName(result))
                            : std::snprintf(text, capacity, "%s: ", call);
  if (used < 0) used = 0;
  // snprintf returns the length the prefix needed, not what fitted. If that reaches the capacity
  // the text is already cut off, and writing the reason at text + used would land outside the
  // buffer.
  if (static_cast<std::size_t>(used) < capacity)
    std::vsnprintf(text + used, capacity - std::size_t(used), format, args);
  // One line per refusal: a compiler's multi-line log is folded into it.
  std::size_t length = 0;
  while (length < capacity && text[length] != '\0') ++length;
  while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == ' ')) text[--length] = '\0';
  // Trailing newlines and spaces are gone by now, so only inner line breaks become spaces:
  // "a\nb\n" ends as "a b".
  for (std::size_t i = 0; i < length; ++i)
    if (text[i] == '\n') text[i] = ' ';
  std::fprintf(stderr, "%s: %s\n", layer, text);
  return length;
}

void LogLine(const char* layer, const char* call, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  WriteLogLine(layer, S_OK, call, format, args, text, sizeof text);
  va_end(args);
}

HRESULT LogRefusal(const char* layer, HRESULT result, const char* call, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  WriteLogLine(layer, result, call, format, args, text, sizeof text);
  va_end(args);
  return result;
}

}  // namespace platform
