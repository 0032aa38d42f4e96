#include "platform/d3d11/D3D11Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace d3d11 {
namespace {

std::mutex gLastMutex;
std::string gLast;
unsigned gCount = 0;

void Write(const char* call, const char* format, va_list args) {
  char text[512];
  std::vsnprintf(text, sizeof text, format, args);
  std::fprintf(stderr, "d3d11: %s: %s\n", call, text);
  const std::lock_guard<std::mutex> lock(gLastMutex);
  gLast = std::string(call) + ": " + text;
  ++gCount;
}

}  // namespace

std::string LastFailure() {
  const std::lock_guard<std::mutex> lock(gLastMutex);
  return gLast;
}

unsigned FailureCount() {
  const std::lock_guard<std::mutex> lock(gLastMutex);
  return gCount;
}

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
