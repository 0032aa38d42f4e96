// IUnknown: the reference count and interface query that every Direct3D and
// DXGI object of the stand-ins shares.
//
// How the interfaces are built: every interface (IDXGIFactory, ID3D11Device,
// ID3D11Buffer, ...) is a class with ordinary, non-virtual member functions,
// because each has exactly one implementation; the program calls through
// interface pointers and the member functions reach the one concrete class
// (D3D11Buffer, DXGISwapChain, ...) by a static downcast. The only virtual
// function is the final-release hook, since objects of many concrete types are
// destroyed through Release.
#pragma once

#include "platform/win32/WinTypes.h"

// Interface identifiers of the stand-ins. The values are our own; only their
// identity matters.
constexpr GUID TessaryIid(std::uint32_t n) { return GUID{n, 0x7e55, 0xa1d3, {0x11, 0, 0, 0, 0, 0, 0, 0}}; }
inline constexpr IID IID_IUnknown = TessaryIid(1);

class IUnknown {
 public:
  // S_OK and an added reference when the object implements `riid`, else
  // E_NOINTERFACE and null.
  HRESULT QueryInterface(REFIID riid, void** object);
  ULONG AddRef();
  // Returns the count left; the object is destroyed when it reaches 0.
  ULONG Release();

  // The stand-in's own: the most derived interface the object answers to
  // (what a leak report calls it).
  const IID& MostDerivedInterface() const;

  IUnknown(const IUnknown&) = delete;
  IUnknown& operator=(const IUnknown&) = delete;

 protected:
  // `interfaces`: the identifiers this object answers to besides IUnknown,
  // ended by a null pointer (static storage).
  explicit IUnknown(const IID* const* interfaces) : interfaces_(interfaces) {}
  virtual ~IUnknown() = default;
  // Called when the count reaches 0; deletes the object unless the object
  // keeps itself alive for internal references (the device).
  virtual void OnFinalRelease() { delete this; }

 private:
  const IID* const* interfaces_;
  ULONG refCount_ = 1;
};
