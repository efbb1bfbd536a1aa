/*
 * Turns screen pixels into SendInput's absolute coordinates and sends single mouse events, one
 * INPUT per call.
 */
#include "support/win32/Input.h"

namespace support::win32 {

POINT AbsoluteInput(int x, int y) {
    const int w = GetSystemMetrics(SM_CXSCREEN);
    const int h = GetSystemMetrics(SM_CYSCREEN);
    // On a 1920-pixel screen, x = 0 gives 17 and x = 1919 gives 65518. The math is done in long
    // long so that x * 65536 cannot overflow int.
    return POINT{static_cast<LONG>((static_cast<long long>(x) * 65536 + 32768) / w),
                 static_cast<LONG>((static_cast<long long>(y) * 65536 + 32768) / h)};
}

void SendMouse(DWORD flags, LONG dx, LONG dy, DWORD data) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = dx;
    in.mi.dy = dy;
    in.mi.mouseData = data;
    in.mi.dwFlags = flags;
    SendInput(1, &in, sizeof in);
}

}  // namespace support::win32
