// The Application's window: the start-up dialog, the class "Tessary", the
// borderless popup (centred, or at the origin of a changed display mode) and
// its window procedure.
#include "app/Application.h"
#include "app/KeyState.h"
#include "app/SetupDialog.h"

#include <string>

namespace {
constexpr const wchar_t* kClassName = L"Tessary";
}  // namespace

bool Application::TakeDialogChoice() {
  if (DialogBoxParamW(instance, MAKEINTRESOURCE(kSetupDialogResource), nullptr, SetupDialogProcedure, 0) == -1) {
    MessageBoxW(nullptr,
                L"cannot open the start-up dialog: no display could be reached (is DISPLAY or WAYLAND_DISPLAY "
                L"set?)",
                L"Error", MB_OK | MB_ICONERROR);
    return false;
  }
  SetupResult& setup = TheSetupResult();
  if (!setup.confirmed) {
    setup.resolutionList.clear();
    cancelled = true;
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
  return true;
}

bool Application::SetUpWindow() {
  instance = GetModuleHandleW(nullptr);

  if (directStart) {
    fullscreen = directStart->fullscreen;
    vsync = directStart->vsync;
    screenWidth = directStart->width;
    screenHeight = directStart->height;
  } else if (!TakeDialogChoice()) {
    return false;
  }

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
  if (window == nullptr) {
    const std::wstring text = L"cannot open a window: " + platform::LastWindowError();
    MessageBoxW(nullptr, text.c_str(), L"Error", MB_OK | MB_ICONERROR);
    return false;
  }

  fillsDisplay = fullscreen;
  SetForegroundWindow(window);
  SetFocus(window);
  ShowWindow(window, SW_SHOW);
  ShowCursor(FALSE);
  return true;
}

void Application::ToggleFullscreen() {
  const int desktopWidth = GetSystemMetrics(SM_CXSCREEN);
  const int desktopHeight = GetSystemMetrics(SM_CYSCREEN);
  if (fillsDisplay) {
    // Back from a changed mode (or the filled desktop) to a centred window of
    // the chosen size.
    ChangeDisplaySettingsW(nullptr, 0);
    SetWindowPos(window, nullptr, (GetSystemMetrics(SM_CXSCREEN) - screenWidth) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - screenHeight) / 2, screenWidth, screenHeight, SWP_NOZORDER);
    fillsDisplay = false;
  } else if (SetWindowPos(window, nullptr, 0, 0, desktopWidth, desktopHeight, SWP_NOZORDER)) {
    // The desktop's own mode: the picture keeps its size and aspect, scaled.
    fillsDisplay = true;
  }
}

LRESULT ApplicationWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Bit 30: the key was already down (auto-repeat), which toggles nothing.
  const bool firstPress = (static_cast<std::uint32_t>(lParam) & 0x40000000u) == 0;
  switch (message) {
    case WM_KEYDOWN:
      if (gApplication != nullptr && gApplication->keys != nullptr) gApplication->keys->keys[wParam & 0xFF] = 1;
      if (wParam == VK_F11 && firstPress && gApplication != nullptr) gApplication->ToggleFullscreen();
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+Enter.
      if (wParam == VK_RETURN && firstPress && gApplication != nullptr) {
        gApplication->ToggleFullscreen();
        return 0;
      }
      return DefWindowProcW(window, message, wParam, lParam);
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
