// Everything of the Win32 stand-in the program uses, as <windows.h> would be.
#pragma once

#include "platform/win32/Clock.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/DisplaySettings.h"
#include "platform/win32/Keys.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Module.h"
#include "platform/win32/Window.h"
#include "platform/win32/WinTypes.h"
