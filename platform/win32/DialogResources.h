// The module's dialog resources: templates registered under their numeric ids
// by the program (its resource script, linked in), and found by the name that
// MAKEINTRESOURCE makes of an id.
#pragma once

#include "platform/win32/DialogTemplate.h"

namespace platform {

// Registers `dialogTemplate` (which must outlive the process) under `id`; false
// when the id is taken by another template. Returns true for a repeat of the
// same registration, so it can run from a static initialiser.
bool RegisterDialogResource(WORD id, const DialogTemplate* dialogTemplate);

// The template behind a resource name; null for string names (not supported)
// and for ids nobody registered.
const DialogTemplate* FindDialogResource(LPCWSTR name);

}  // namespace platform
