// The Application's window: the start-up dialog, the class "Tessary", the
// borderless popup (centred, or at the origin of a changed display mode) and
// its window procedure.
#include "app/Application.h"
#include "app/KeyState.h"
#include "app/SetupDialog.h"

namespace {
constexpr const wchar_t* kClassName = L"Tessary";
}  // namespace

bool Application::SetUpWindow() {
  instance = GetModuleHandleW(nullptr);

  DialogBoxParamW(instance, MAKEINTRESOURCE(kSetupDialogResource), nullptr, SetupDialogProcedure, 0);
  SetupResult& setup = TheSetupResult();
  if (!setup.confirmed) {
    setup.resolutionList.clear();
    return false;
  }

  fullscreen = setup.fullscreen;
  vsync = setup.vsync;
  // A selection outside the list (the desktop size was not offered and nothing
  // was chosen) leaves the size 0 by 0, passed on as it is.
  if (setup.selectedIndex >= 0 && static_cast<std::size_t>(setup.selectedIndex) < setup.resolutionList.size()) {
    screenWidth = static_cast<int>(setup.resolutionList[static_cast<std::size_t>(setup.selectedIndex)].width);
    screenHeight = static_cast<int>(setup.resolutionList[static_cast<std::size_t>(setup.selectedIndex)].height);
  }
  setup.resolutionList.clear();

  gApplication = this;
  className = kClassName;

  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(WNDCLASSEXW);
  windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
  windowClass.lpfnWndProc = ApplicationWindowProcedure;
  windowClass.cbClsExtra = 0;
  windowClass.cbWndExtra = 0;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(nullptr, IDI_WINLOGO);
  windowClass.hIconSm = windowClass.hIcon;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszMenuName = nullptr;
  windowClass.lpszClassName = className;
  RegisterClassExW(&windowClass);

  int x = 0;
  int y = 0;
  if (fullscreen) {
    DEVMODEW mode{};
    mode.dmSize = sizeof(DEVMODEW);
    mode.dmPelsWidth = static_cast<DWORD>(screenWidth);
    mode.dmPelsHeight = static_cast<DWORD>(screenHeight);
    mode.dmBitsPerPel = 32;
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    ChangeDisplaySettingsW(&mode, CDS_FULLSCREEN);
  } else {
    // Truncating division: a size larger than the desktop gives a negative
    // position, used unchanged.
    x = (GetSystemMetrics(SM_CXSCREEN) - screenWidth) / 2;
    y = (GetSystemMetrics(SM_CYSCREEN) - screenHeight) / 2;
  }

  window = CreateWindowExW(WS_EX_APPWINDOW, className, className, WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, x, y,
                           screenWidth, screenHeight, nullptr, nullptr, instance, nullptr);

  SetForegroundWindow(window);
  SetFocus(window);
  ShowWindow(window, SW_SHOW);
  ShowCursor(FALSE);
  return true;
}

LRESULT ApplicationWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      if (gApplication != nullptr && gApplication->keys != nullptr) gApplication->keys->keys[wParam & 0xFF] = 1;
      return 0;
    case WM_KEYUP:
      if (gApplication != nullptr && gApplication->keys != nullptr) gApplication->keys->keys[wParam & 0xFF] = 0;
      return 0;
    case WM_CLOSE:
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}
