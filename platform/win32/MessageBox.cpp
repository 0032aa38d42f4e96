#include "platform/win32/MessageBox.h"

#include <SDL2/SDL.h>

#include <cstdio>

#include "platform/win32/Platform.h"
#include "platform/win32/Utf8.h"
#include "platform/win32/WindowRegistry.h"

namespace {

bool gQuiet = false;
platform::LastMessageBox gLast;


}  // namespace

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  const std::string utf8Text = platform::Utf8FromWide(text);
  const std::string utf8Caption = caption != nullptr ? platform::Utf8FromWide(caption) : std::string("Error");
  std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), utf8Text.c_str());
  std::fflush(stderr);
  gLast.caption = caption != nullptr ? caption : L"Error";
  gLast.text = text != nullptr ? text : L"";
  ++gLast.count;

  if (!gQuiet && !platform::IsHeadless() && platform::EnsureVideo()) {
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    if ((type & 0xF0u) == MB_ICONERROR) flags = SDL_MESSAGEBOX_ERROR;
    if ((type & 0xF0u) == MB_ICONWARNING) flags = SDL_MESSAGEBOX_WARNING;
    SDL_ShowSimpleMessageBox(flags, utf8Caption.c_str(), utf8Text.c_str(), platform::SdlWindowFromHwnd(owner));
  }
  return IDOK;
}

namespace platform {
void SetMessageBoxesQuiet(bool quiet) { gQuiet = quiet; }
const LastMessageBox& LastMessage() { return gLast; }
}  // namespace platform
