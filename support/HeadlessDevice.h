// A Direct3D device with no window, for the tests, the benchmarks and the
// tools that draw off screen: the process goes headless (no display needed)
// with quiet message boxes (their text still reaches standard error), then
// gets a device and its immediate context on the default adapter.
#pragma once

#include <string>

#include "platform/d3d11/D3D11.h"

class HeadlessDevice {
 public:
  HeadlessDevice();
  // Clears the context's state and releases both.
  ~HeadlessDevice() { Release(); }
  HeadlessDevice(const HeadlessDevice&) = delete;
  HeadlessDevice& operator=(const HeadlessDevice&) = delete;

  // Whether the device exists; `error()` says why not.
  bool ok() const { return device != nullptr; }
  const std::string& error() const { return error_; }

  // Releases now (safe to call again). Returns the device's count after its
  // last release here: anything above 0 is an object still holding it.
  unsigned long Release();

  ID3D11Device* device = nullptr;
  ID3D11DeviceContext* context = nullptr;

 private:
  std::string error_;
};
