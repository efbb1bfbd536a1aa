#pragma once
// Hearing of the pointer leaving a window (WM_MOUSELEAVE).

#include <windows.h>

namespace servicebar::win32 {

// Makes sure `window` hears when the pointer leaves it. False when it will
// not, because the pointer has left it already: the caller then acts on the
// leave itself.
bool WatchForLeave(HWND window);

}  // namespace servicebar::win32
