/*
 * Formats each refusal or warning into one bounded line, then keeps that text and a running total
 * behind a mutex. Fail and Warn both go through Write, so a warning also replaces the last text
 * and raises the count. The line is written before the lock is taken.
 */
#include "platform/d3d11/D3D11Log.h"

#include <cstdarg>
#include <mutex>

#include "platform/win32/StandInLog.h"

namespace d3d11 {
namespace {

std::mutex gLastMutex;
std::string gLast;
unsigned gCount = 0;

void Write(HRESULT result, const char* call, const char* format, va_list args) {
  char text[512];
  const std::size_t length = platform::WriteLogLine(kLayer, result, call, format, args, text, sizeof text);
  const std::lock_guard<std::mutex> lock(gLastMutex);
  gLast.assign(text, length);
  ++gCount;
}

}  // namespace

// Returns a copy made under the lock.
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
  Write(result, call, format, args);
  va_end(args);
  return result;
}

void Warn(const char* call, const char* format, ...) {
  va_list args;
  va_start(args, format);
  Write(S_OK, call, format, args);
  va_end(args);
}

}  // namespace d3d11
