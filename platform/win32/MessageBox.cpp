/*
 * Writes each message to standard error and records it before a GTK box may appear, so the text is
 * out even while the box blocks. Quiet mode and headless mode skip only the box.
 */
#include "platform/win32/MessageBox.h"

#include <cstdio>

#include "platform/win32/MessageBoxGtk.h"
#include "platform/win32/Platform.h"
#include "platform/win32/Utf8.h"

namespace {

bool gQuiet = false;
platform::LastMessageBox gLast;

platform::win32::MessageBoxIcon IconOf(UINT type) {
  // The icon is a value within these bits, not a flag: a warning (0x30) also contains the error
  // bit (0x10), so the whole field is compared.
  switch (type & 0xF0u) {
    case MB_ICONERROR: return platform::win32::MessageBoxIcon::Error;
    case MB_ICONWARNING: return platform::win32::MessageBoxIcon::Warning;
    default: return platform::win32::MessageBoxIcon::Information;
  }
}

}  // namespace

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  const std::string utf8Text = platform::Utf8FromWide(text);
  const std::string utf8Caption = caption != nullptr ? platform::Utf8FromWide(caption) : std::string("Error");
  std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), utf8Text.c_str());
  std::fflush(stderr);
  gLast.caption = caption != nullptr ? caption : L"Error";
  gLast.text = text != nullptr ? text : L"";
  ++gLast.count;

  // The answer is IDOK whether or not a box could be shown.
  if (!gQuiet && !platform::IsHeadless())
    platform::win32::RunGtkMessageBox(platform::SdlWindowFromHwnd(owner), utf8Caption, utf8Text, IconOf(type));
  return IDOK;
}

namespace platform {
void SetMessageBoxesQuiet(bool quiet) { gQuiet = quiet; }
const LastMessageBox& LastMessage() { return gLast; }
}  // namespace platform
