/*
 * Implements reference counting and interface lookup over the null-terminated identifier list that
 * each object passes to its constructor.
 */
#include "platform/dxgi/Unknown.h"

HRESULT IUnknown::QueryInterface(REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  bool found = riid == IID_IUnknown;
  for (const IID* const* i = interfaces_; !found && *i != nullptr; ++i) found = **i == riid;
  if (!found) return E_NOINTERFACE;
  // Single inheritance throughout: every interface of an object is at its address.
  AddRef();
  *object = this;
  return S_OK;
}

// The last list entry wins, so lists must run from base to derived; an empty list gives
// IID_IUnknown.
const IID& IUnknown::MostDerivedInterface() const {
  const IID* last = &IID_IUnknown;
  for (const IID* const* i = interfaces_; *i != nullptr; ++i) last = *i;
  return *last;
}

ULONG IUnknown::AddRef() { return ++refCount_; }

ULONG IUnknown::Release() {
  ULONG left = --refCount_;
  if (left == 0) OnFinalRelease();
  return left;
}
