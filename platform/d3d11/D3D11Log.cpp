#include "platform/d3d11/D3D11Log.h"

#include <cstdarg>
#include <cstdio>

namespace d3d11 {
namespace {
void Write(const char* call, const char* format, va_list args) {
  char text[512];
  std::vsnprintf(text, sizeof text, format, args);
  std::fprintf(stderr, "d3d11: %s: %s\n", call, text);
}
}  // namespace

HRESULT Fail(HRESULT result, const char* call, const char* format, ...) {
  va_list args;
  va_start(args, format);
  Write(call, format, args);
  va_end(args);
  return result;
}

void Warn(const char* call, const char* format, ...) {
  va_list args;
  va_start(args, format);
  Write(call, format, args);
  va_end(args);
}

}  // namespace d3d11
