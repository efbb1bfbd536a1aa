#pragma once
// Raw mouse input, as SendInput takes it: sent at once, with no wait.

#include <windows.h>

namespace support::win32 {

// Where SendInput's absolute coordinates (1/65536ths of the screen) must
// point to reach pixel (x, y) of the screen: the pixel's middle.
POINT AbsoluteInput(int x, int y);

// One mouse event; `flags` are MOUSEEVENTF_ flags.
void SendMouse(DWORD flags, LONG dx = 0, LONG dy = 0, DWORD data = 0);

}  // namespace support::win32
