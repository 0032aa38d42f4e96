/*
 * Switches the process to headless first, then creates the device and context together; a failure
 * leaves both null with a reason in error_.
 */
#include "support/HeadlessDevice.h"

#include "platform/win32/MessageBox.h"
#include "platform/win32/Platform.h"

HeadlessDevice::HeadlessDevice() {
  platform::SetHeadless(true);
  platform::SetMessageBoxesQuiet(true);
  if (FAILED(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION,
                               &device, nullptr, &context))) {
    error_ = "no Direct3D device";
    device = nullptr;
    context = nullptr;
  }
}

unsigned long HeadlessDevice::Release() {
  unsigned long remaining = 0;
  if (context != nullptr) {
    // Bound objects would keep references and show up in the count returned below, so unbind them
    // first.
    context->ClearState();
    context->Release();
    context = nullptr;
  }
  if (device != nullptr) {
    remaining = device->Release();
    device = nullptr;
  }
  return remaining;
}
