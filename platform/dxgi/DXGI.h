// DXGI stand-in: the factory, the one adapter (the OpenGL renderer), its one
// output (the display, or a headless one) with its mode list, and the swap
// chain of a window. Declared by us from what the program calls.
//
// Modes: with a display, the SDL display modes of display 0, ascending by
// width, height and refresh rate, duplicates removed, each reported as
// R8G8B8A8_UNORM (or B8G8R8A8_UNORM) with the integer refresh rate n/1 (0/1
// where the display reports none). Headless: the common sizes that fit the
// headless desktop (platform::SetHeadlessDesktopSize) plus the desktop size
// itself, each at 60000/1001 and 60/1 Hz.
#pragma once

#include "platform/dxgi/DXGIFormat.h"
#include "platform/dxgi/Unknown.h"
#include "platform/win32/WinTypes.h"

constexpr HRESULT DXGI_ERROR_INVALID_CALL = static_cast<HRESULT>(0x887A0001u);
constexpr HRESULT DXGI_ERROR_NOT_FOUND = static_cast<HRESULT>(0x887A0002u);
constexpr HRESULT DXGI_ERROR_MORE_DATA = static_cast<HRESULT>(0x887A0003u);
constexpr HRESULT DXGI_ERROR_UNSUPPORTED = static_cast<HRESULT>(0x887A0004u);
constexpr HRESULT DXGI_ERROR_NOT_CURRENTLY_AVAILABLE = static_cast<HRESULT>(0x887A0022u);

constexpr UINT DXGI_MAX_SWAP_CHAIN_BUFFERS = 16;
constexpr UINT DXGI_ENUM_MODES_INTERLACED = 1;
constexpr UINT DXGI_ENUM_MODES_SCALING = 2;

using DXGI_USAGE = UINT;
constexpr DXGI_USAGE DXGI_USAGE_SHADER_INPUT = 0x10;
constexpr DXGI_USAGE DXGI_USAGE_RENDER_TARGET_OUTPUT = 0x20;

enum DXGI_MODE_SCANLINE_ORDER : unsigned int {
  DXGI_MODE_SCANLINE_ORDER_UNSPECIFIED = 0,
  DXGI_MODE_SCANLINE_ORDER_PROGRESSIVE = 1,
  DXGI_MODE_SCANLINE_ORDER_UPPER_FIELD_FIRST = 2,
  DXGI_MODE_SCANLINE_ORDER_LOWER_FIELD_FIRST = 3,
};

enum DXGI_MODE_SCALING : unsigned int {
  DXGI_MODE_SCALING_UNSPECIFIED = 0,
  DXGI_MODE_SCALING_CENTERED = 1,
  DXGI_MODE_SCALING_STRETCHED = 2,
};

enum DXGI_MODE_ROTATION : unsigned int {
  DXGI_MODE_ROTATION_UNSPECIFIED = 0,
  DXGI_MODE_ROTATION_IDENTITY = 1,
};

enum DXGI_SWAP_EFFECT : unsigned int {
  DXGI_SWAP_EFFECT_DISCARD = 0,
  DXGI_SWAP_EFFECT_SEQUENTIAL = 1,
};

struct DXGI_RATIONAL {
  UINT Numerator;
  UINT Denominator;
};

struct DXGI_MODE_DESC {
  UINT Width;
  UINT Height;
  DXGI_RATIONAL RefreshRate;
  DXGI_FORMAT Format;
  DXGI_MODE_SCANLINE_ORDER ScanlineOrdering;
  DXGI_MODE_SCALING Scaling;
};

struct DXGI_SAMPLE_DESC {
  UINT Count;
  UINT Quality;
};

struct DXGI_SWAP_CHAIN_DESC {
  DXGI_MODE_DESC BufferDesc;
  DXGI_SAMPLE_DESC SampleDesc;
  DXGI_USAGE BufferUsage;
  UINT BufferCount;
  HWND OutputWindow;
  BOOL Windowed;
  DXGI_SWAP_EFFECT SwapEffect;
  UINT Flags;
};

struct LUID {
  DWORD LowPart;
  LONG HighPart;
};

struct DXGI_ADAPTER_DESC {
  WCHAR Description[128];
  UINT VendorId;
  UINT DeviceId;
  UINT SubSysId;
  UINT Revision;
  SIZE_T DedicatedVideoMemory;
  SIZE_T DedicatedSystemMemory;
  SIZE_T SharedSystemMemory;
  LUID AdapterLuid;
};

struct DXGI_ADAPTER_DESC1 {
  WCHAR Description[128];
  UINT VendorId;
  UINT DeviceId;
  UINT SubSysId;
  UINT Revision;
  SIZE_T DedicatedVideoMemory;
  SIZE_T DedicatedSystemMemory;
  SIZE_T SharedSystemMemory;
  LUID AdapterLuid;
  UINT Flags;
};

struct DXGI_OUTPUT_DESC {
  WCHAR DeviceName[32];
  RECT DesktopCoordinates;
  BOOL AttachedToDesktop;
  DXGI_MODE_ROTATION Rotation;
  HMONITOR Monitor;
};

inline constexpr IID IID_IDXGIObject = TessaryIid(0x100);
inline constexpr IID IID_IDXGIFactory = TessaryIid(0x101);
inline constexpr IID IID_IDXGIFactory1 = TessaryIid(0x102);
inline constexpr IID IID_IDXGIAdapter = TessaryIid(0x103);
inline constexpr IID IID_IDXGIAdapter1 = TessaryIid(0x104);
inline constexpr IID IID_IDXGIOutput = TessaryIid(0x105);
inline constexpr IID IID_IDXGIDeviceSubObject = TessaryIid(0x106);
inline constexpr IID IID_IDXGISwapChain = TessaryIid(0x107);

class IDXGIObject : public IUnknown {
 protected:
  using IUnknown::IUnknown;
};

class IDXGIOutput : public IDXGIObject {
 public:
  HRESULT GetDesc(DXGI_OUTPUT_DESC* desc);
  // Count-then-fill: with `desc` null, *numModes receives the count; else up
  // to *numModes records are written, *numModes becomes the number written and
  // DXGI_ERROR_MORE_DATA says the list was longer.
  HRESULT GetDisplayModeList(DXGI_FORMAT format, UINT flags, UINT* numModes, DXGI_MODE_DESC* desc);

 protected:
  using IDXGIObject::IDXGIObject;
};

class IDXGIAdapter : public IDXGIObject {
 public:
  // Index 0 is the display (or the headless output); others DXGI_ERROR_NOT_FOUND.
  HRESULT EnumOutputs(UINT index, IDXGIOutput** output);
  HRESULT GetDesc(DXGI_ADAPTER_DESC* desc);

 protected:
  using IDXGIObject::IDXGIObject;
};

class IDXGIAdapter1 : public IDXGIAdapter {
 public:
  HRESULT GetDesc1(DXGI_ADAPTER_DESC1* desc);

 protected:
  using IDXGIAdapter::IDXGIAdapter;
};

class IDXGIFactory : public IDXGIObject {
 public:
  // Index 0 is the OpenGL 4.5 renderer; DXGI_ERROR_NOT_FOUND beyond it, and
  // for index 0 too when no OpenGL 4.5 core context can be made.
  HRESULT EnumAdapters(UINT index, IDXGIAdapter** adapter);

 protected:
  using IDXGIObject::IDXGIObject;
};

class IDXGIFactory1 : public IDXGIFactory {
 public:
  HRESULT EnumAdapters1(UINT index, IDXGIAdapter1** adapter);

 protected:
  using IDXGIFactory::IDXGIFactory;
};

class IDXGIDeviceSubObject : public IDXGIObject {
 protected:
  using IDXGIObject::IDXGIObject;
};

class IDXGISwapChain : public IDXGIDeviceSubObject {
 public:
  // Shows buffer 0: one vertically flipped blit into the window (aspect kept,
  // letterboxed), then the buffer swap with `syncInterval` vertical blanks
  // (0 to 4). Headless: the frame is flushed. Buffer 0 keeps its content.
  HRESULT Present(UINT syncInterval, UINT flags);
  // Buffer 0 only, as IID_ID3D11Texture2D (or IID_IUnknown).
  HRESULT GetBuffer(UINT buffer, REFIID riid, void** surface);
  HRESULT SetFullscreenState(BOOL fullscreen, IDXGIOutput* target);
  HRESULT GetFullscreenState(BOOL* fullscreen, IDXGIOutput** target);
  HRESULT GetDesc(DXGI_SWAP_CHAIN_DESC* desc);

 protected:
  using IDXGIDeviceSubObject::IDXGIDeviceSubObject;
};

HRESULT CreateDXGIFactory(REFIID riid, void** factory);
HRESULT CreateDXGIFactory1(REFIID riid, void** factory);
