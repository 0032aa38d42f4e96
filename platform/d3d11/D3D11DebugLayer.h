// What Direct3D's debug layer gives, in the stand-in:
// - debug names (SetPrivateData with WKPDID_D3DDebugObjectName) on every
//   child; on a device made with D3D11_CREATE_DEVICE_DEBUG they also become
//   GL object labels, and GL's KHR_debug messages go to the log
//   ("d3d11: KHR_debug: ...");
// - the leak report: a device whose last public reference is gone while some
//   of its children still hold it never goes away, so those children are
//   leaked. The report names each by kind and debug name:
//     d3d11: ReportLiveDeviceObjects: leaked Buffer "name"
//   It runs at process exit; in a sanitizer build a report then fails the
//   process, as the leak sanitizer fails it for leaked memory.
#pragma once

#include <epoxy/gl.h>

#include "platform/d3d11/D3D11.h"

namespace d3d11 {

// The interface a child stands for ("Buffer", "Texture2D", ...).
const char* ChildKindName(const ID3D11DeviceChild& child);

// Sends the GL messages of the current context to the log.
void EnableGlDebugOutput();

// Gives the child's GL object (if it has one of its own) its debug name.
void LabelGlObject(ID3D11DeviceChild& child, const std::string& name);

// Writes one line per leaked child of every live device whose public
// references are gone; returns how many.
unsigned ReportLeakedChildren();

}  // namespace d3d11
