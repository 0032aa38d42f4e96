// Dialog templates: what a dialog resource holds (the dialog's style, size and
// font, and one record per control), in dialog units, with the Windows style
// bits and control class names that the dialog manager understands.
#pragma once

#include <cstddef>

#include "platform/win32/Window.h"
#include "platform/win32/WinTypes.h"

// Window styles (WS_POPUP is in Window.h).
constexpr DWORD WS_CHILD = 0x40000000u;
constexpr DWORD WS_VISIBLE = 0x10000000u;
constexpr DWORD WS_CAPTION = 0x00C00000u;
constexpr DWORD WS_BORDER = 0x00800000u;
constexpr DWORD WS_SYSMENU = 0x00080000u;
constexpr DWORD WS_VSCROLL = 0x00200000u;
constexpr DWORD WS_GROUP = 0x00020000u;
constexpr DWORD WS_TABSTOP = 0x00010000u;

// Dialog styles.
constexpr DWORD DS_SETFONT = 0x0040u;
constexpr DWORD DS_MODALFRAME = 0x0080u;
constexpr DWORD DS_CENTER = 0x0800u;

// Static control styles (the low bits are a kind, not flags).
constexpr DWORD SS_LEFT = 0x0000u;
constexpr DWORD SS_CENTER = 0x0001u;
constexpr DWORD SS_RIGHT = 0x0002u;
constexpr DWORD SS_LEFTNOWORDWRAP = 0x000Cu;
constexpr DWORD SS_TYPEMASK = 0x001Fu;

// Button styles (the low bits are a kind, not flags).
constexpr DWORD BS_PUSHBUTTON = 0x0000u;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001u;
constexpr DWORD BS_AUTOCHECKBOX = 0x0003u;
constexpr DWORD BS_TYPEMASK = 0x000Fu;
constexpr DWORD BS_FLAT = 0x8000u;

// Combo box styles.
constexpr DWORD CBS_DROPDOWN = 0x0002u;      // an edit field over the list
constexpr DWORD CBS_DROPDOWNLIST = 0x0003u;  // the list alone: nothing can be typed
constexpr DWORD CBS_TYPEMASK = 0x0003u;

constexpr LPCWSTR kStaticClass = L"STATIC";
constexpr LPCWSTR kButtonClass = L"BUTTON";
constexpr LPCWSTR kComboBoxClass = L"COMBOBOX";

// One control: its class, text, id, style and rectangle in dialog units.
struct DialogItemTemplate {
  LPCWSTR className;
  LPCWSTR text;
  WORD id;
  short x, y, cx, cy;
  DWORD style;
};

// The dialog: style (DS_SETFONT names the font below), rectangle in dialog
// units (x and y are ignored with DS_CENTER), the caption (none without
// WS_CAPTION), the font in points, and its controls in tab order.
struct DialogTemplate {
  DWORD style;
  short x, y, cx, cy;
  LPCWSTR caption;
  WORD pointSize;
  WORD weight;
  LPCWSTR typeface;
  const DialogItemTemplate* items;
  std::size_t itemCount;
};
