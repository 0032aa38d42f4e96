/*
 * Creates the factory and, through it, the single adapter, which is offered only when
 * ProbeRenderer returns a non-empty name.
 */
#include "platform/dxgi/DXGIObjects.h"
#include "platform/dxgi/GlContext.h"

namespace dxgi {
namespace {
const IID* const kFactoryInterfaces[] = {&IID_IDXGIObject, &IID_IDXGIFactory, &IID_IDXGIFactory1, nullptr};
}

DXGIFactory::DXGIFactory() : IDXGIFactory1(kFactoryInterfaces) {}

}  // namespace dxgi

HRESULT IDXGIFactory::EnumAdapters(UINT index, IDXGIAdapter** adapter) {
  if (adapter == nullptr) return DXGI_ERROR_INVALID_CALL;
  *adapter = nullptr;
  if (index != 0) return DXGI_ERROR_NOT_FOUND;
  const std::string& renderer = dxgi::ProbeRenderer();
  if (renderer.empty()) return DXGI_ERROR_NOT_FOUND;
  *adapter = new dxgi::DXGIAdapter(renderer);
  return S_OK;
}

HRESULT IDXGIFactory1::EnumAdapters1(UINT index, IDXGIAdapter1** adapter) {
  if (adapter == nullptr) return DXGI_ERROR_INVALID_CALL;
  // IDXGIAdapter1** does not convert to IDXGIAdapter**, hence the separate pointer; the downcast
  // holds because EnumAdapters creates only DXGIAdapter objects, and null stays null on failure.
  IDXGIAdapter* plain = nullptr;
  HRESULT hr = EnumAdapters(index, &plain);
  *adapter = static_cast<IDXGIAdapter1*>(plain);
  return hr;
}

static HRESULT CreateFactory(REFIID riid, void** factory) {
  if (factory == nullptr) return E_POINTER;
  *factory = nullptr;
  auto* created = new dxgi::DXGIFactory();
  HRESULT hr = created->QueryInterface(riid, factory);
  // A new factory holds one reference and a successful query adds a second, so this leaves the
  // caller with one; after a failed query it deletes the factory.
  created->Release();
  return hr;
}

HRESULT CreateDXGIFactory(REFIID riid, void** factory) { return CreateFactory(riid, factory); }
HRESULT CreateDXGIFactory1(REFIID riid, void** factory) { return CreateFactory(riid, factory); }
