/*
 * Keeps a map from numeric id to template pointer, filled by registration and read by lookup,
 * which takes the id back out of the name pointer.
 */
#include "platform/win32/DialogResources.h"

#include <cstdint>
#include <map>

namespace platform {
namespace {

// Built on first use, so registrations from static initialisers work in whatever order they run.
std::map<WORD, const DialogTemplate*>& Resources() {
  static std::map<WORD, const DialogTemplate*> resources;
  return resources;
}

}  // namespace

bool RegisterDialogResource(WORD id, const DialogTemplate* dialogTemplate) {
  if (dialogTemplate == nullptr) return false;
  auto [it, inserted] = Resources().emplace(id, dialogTemplate);
  return inserted || it->second == dialogTemplate;
}

const DialogTemplate* FindDialogResource(LPCWSTR name) {
  const auto value = reinterpret_cast<std::uintptr_t>(name);
  // IS_INTRESOURCE: an id lives in the low word of the pointer.
  if (value == 0 || value > 0xFFFF) return nullptr;
  auto it = Resources().find(static_cast<WORD>(value));
  return it == Resources().end() ? nullptr : it->second;
}

}  // namespace platform
