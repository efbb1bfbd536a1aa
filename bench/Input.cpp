#include "bench/Input.h"

#include "bench/Clock.h"
#include "support/win32/Input.h"

namespace bench {
namespace {

// One event at a pixel of the screen: the pointer goes there, and the buttons
// in `flags` change there.
void SendAt(DWORD flags, POINT screen) {
    const POINT to = support::win32::AbsoluteInput(screen.x, screen.y);
    support::win32::SendMouse(flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, to.x, to.y);
}

void ButtonWhereThePointerIs(DWORD flags) {
    POINT at{};
    GetCursorPos(&at);
    SendAt(flags, at);
}

}  // namespace

void MoveCursorTo(POINT screen) {
    SendAt(0, screen);
    const double end = NowMs() + 1000;
    POINT at{};
    while (NowMs() < end && !(GetCursorPos(&at) && at.x == screen.x && at.y == screen.y)) Sleep(1);
}

void LeftDown() { ButtonWhereThePointerIs(MOUSEEVENTF_LEFTDOWN); }

void LeftUp() { ButtonWhereThePointerIs(MOUSEEVENTF_LEFTUP); }

}  // namespace bench
