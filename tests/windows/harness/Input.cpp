// Real input, sent with SendInput as a person's hand would make it, and
// waited for: the pointer seen where it was sent, the window that took a
// press or a key idle again.
#include <windows.h>

#include "support/win32/Input.h"
#include "tests/windows/harness/Harness.h"

namespace harness {

namespace {

using support::win32::AbsoluteInput;
using support::win32::SendMouse;

// The one pointer and the one left button of the desktop, as this process
// drives them: where it last put the pointer, and when and where it last
// pressed the left button.
struct InputRecord {
    POINT pointer{};
    bool pointerKnown = false;
    POINT leftPress{};
    ULONGLONG leftPressAt = 0;
};

InputRecord& Record() {
    static InputRecord record;
    return record;
}

void NoteInput(DWORD flags, POINT at) {
    if (flags & MOUSEEVENTF_MOVE) {
        Record().pointer = at;
        Record().pointerKnown = true;
    }
    if (flags & MOUSEEVENTF_LEFTDOWN) {
        Record().leftPress = at;
        Record().leftPressAt = GetTickCount64();
    }
}

void SendKey(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &in, sizeof in);
}

// Under Wine the pointer position Wine keeps and the one the X server has can
// part for a while, and an X event on its way (a window appearing or going
// under the pointer) then puts Wine's back where X's still was, so a press
// lands somewhere else, and the window under the pointer last heard of
// another place. GetCursorPos gives Wine's own position while that changed
// less than 100 ms ago, and asks X after that: a position read unchanged
// since the move, from at once (Wine's, which the move set) until more than
// that after it (X's), is one both agree on and the last the window heard.
constexpr DWORD kWineAsksXAfterMs = 100;
// GetTickCount's step, by which the two clocks may differ.
constexpr DWORD kTickMs = 16;

bool PointerRestsAt(int x, int y) {
    auto there = [&] {
        POINT at{};
        return GetCursorPos(&at) && at.x == x && at.y == y;
    };
    // Not there at once: a late X event has moved Wine's pointer since the
    // move (X may still say here after 100 ms, but the window heard of the
    // other place last). The move is sent again.
    if (!there()) return false;
    const ULONGLONG since = GetTickCount64();
    bool stayed = true;
    WaitUntil(
        [&] {
            stayed = there();
            return !stayed || GetTickCount64() - since > kWineAsksXAfterMs + kTickMs;
        },
        kWineAsksXAfterMs + 500, 5);
    return stayed;
}

// Lets the program that owns the window at `p` take in what it has been told
// about the pointer: a Wine thread handles its pending X events whenever it
// waits for messages, so two sent messages answered mean one wait has passed.
void SyncWithWindowAt(POINT p) {
    HWND hwnd = WindowFromPoint(p);
    for (int i = 0; i < 2; ++i) SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 500, nullptr);
}

// Where the pointer is: where this process last put it, or else where Wine
// and X agree it is (GetCursorPos asks X once Wine's own position has held
// for 100 ms).
POINT PointerNow() {
    if (Record().pointerKnown) return Record().pointer;
    POINT last{};
    GetCursorPos(&last);
    ULONGLONG since = GetTickCount64();
    WaitUntil(
        [&] {
            POINT now{};
            GetCursorPos(&now);
            if (now.x != last.x || now.y != last.y) {
                last = now;
                since = GetTickCount64();
            }
            return GetTickCount64() - since > kWineAsksXAfterMs + kTickMs;
        },
        1000, 5);
    return last;
}

// The window that takes mouse input at `p`: the one that holds the capture,
// or the one under the point.
HWND MouseTarget(POINT p) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (GetGUIThreadInfo(0, &info) && info.hwndCapture) return info.hwndCapture;
    return WindowFromPoint(p);
}

// The window that takes key input: the focus of the foreground window's thread.
HWND KeyTarget() {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(0, &info)) return nullptr;
    return info.hwndFocus ? info.hwndFocus : info.hwndActive;
}

// A press or release that carries its own position, so that it lands there
// even if a late X event has just moved Wine's pointer somewhere else.
void SendButtonAt(DWORD flags, POINT at) {
    const POINT to = AbsoluteInput(at.x, at.y);
    NoteInput(flags | MOUSEEVENTF_MOVE, at);
    SendMouse(flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, to.x, to.y);
}

// Sends a button where the pointer is, and waits until the window that
// took it has handled it: a drag that follows must find the capture it set.
// A left press is a press of its own, never the second of a double-click.
void SendButton(DWORD flags) {
    const POINT at = PointerNow();
    if (flags & MOUSEEVENTF_LEFTDOWN) NoDoubleClickWith(at);
    SendButtonAt(flags, at);
    WaitForIdle(MouseTarget(at));
}
}  // namespace

void MoveMouse(int x, int y) {
    const POINT to = AbsoluteInput(x, y);
    POINT from{};
    GetCursorPos(&from);
    NoteInput(MOUSEEVENTF_MOVE, POINT{x, y});
    for (int attempt = 0; attempt < 10; ++attempt) {
        SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, to.x, to.y);
        SyncWithWindowAt(from);
        SyncWithWindowAt(POINT{x, y});
        // A late X event may have put Wine's position back where the pointer
        // came from, while X has it here. The same move again puts Wine's right
        // (and tells X nothing new); when nothing went wrong it changes nothing.
        SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, to.x, to.y);
        SyncWithWindowAt(POINT{x, y});
        if (PointerRestsAt(x, y)) break;
    }
}

void SendMouseNow(DWORD flags, int x, int y, DWORD data) {
    const POINT to = AbsoluteInput(x, y);
    NoteInput(flags | MOUSEEVENTF_MOVE, POINT{x, y});
    SendMouse(flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, to.x, to.y, data);
}

void SendKeyNow(WORD vk, bool up) { SendKey(vk, up); }

void MouseDown(Button button) { SendButton(button == Button::Left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN); }

void MouseUp(Button button) { SendButton(button == Button::Left ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP); }

void Click(int x, int y, Button button) {
    MoveMouse(x, y);
    MouseDown(button);
    MouseUp(button);
}

void DoubleClick(int x, int y) {
    MoveMouse(x, y);
    // Both clicks well inside the double-click time, as a quick hand makes them.
    const POINT at{x, y};
    NoDoubleClickWith(at);
    SendButtonAt(MOUSEEVENTF_LEFTDOWN, at);
    SendButtonAt(MOUSEEVENTF_LEFTUP, at);
    Sleep(30);
    SendButtonAt(MOUSEEVENTF_LEFTDOWN, at);
    SendButtonAt(MOUSEEVENTF_LEFTUP, at);
    WaitForIdle(MouseTarget(at));
}

void ClickNow(int x, int y) {
    const POINT to = AbsoluteInput(x, y);
    // Each event carries the place: a late X event about the pointer's last
    // position can move Wine's pointer back between the move and the press,
    // and a press without a place would land there instead.
    const DWORD flags[3] = {0, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP};
    NoDoubleClickWith(POINT{x, y});
    INPUT in[3] = {};
    for (size_t i = 0; i < 3; ++i) {
        in[i].type = INPUT_MOUSE;
        in[i].mi.dx = to.x;
        in[i].mi.dy = to.y;
        in[i].mi.dwFlags = flags[i] | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        NoteInput(in[i].mi.dwFlags, POINT{x, y});
    }
    SendInput(3, in, sizeof in[0]);
    WaitForIdle(MouseTarget(POINT{x, y}));
}

void Wheel(int x, int y, int delta) {
    MoveMouse(x, y);
    SendMouse(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(delta));
    // The wheel goes to the focus window, as keys do.
    WaitForIdle(KeyTarget());
}

void KeyDown(WORD vk) {
    SendKey(vk, false);
    WaitForIdle(KeyTarget());
}

void KeyUp(WORD vk) {
    SendKey(vk, true);
    WaitForIdle(KeyTarget());
}

void PressKey(WORD vk, std::initializer_list<WORD> modifiers) {
    const HWND target = KeyTarget();
    for (WORD m : modifiers) SendKey(m, false);
    SendKey(vk, false);
    SendKey(vk, true);
    for (auto it = modifiers.end(); it != modifiers.begin();) SendKey(*--it, true);
    WaitForIdle(target);
}

void NoDoubleClickWith(POINT at) {
    const InputRecord& record = Record();
    if (record.leftPressAt == 0) return;
    // A second press is a double-click while it comes within the double-click
    // time of the first and inside the rectangle around it that the system
    // metrics give.
    const LONG dx = GetSystemMetrics(SM_CXDOUBLECLK) / 2;
    const LONG dy = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    if (at.x < record.leftPress.x - dx || at.x > record.leftPress.x + dx || at.y < record.leftPress.y - dy ||
        at.y > record.leftPress.y + dy) {
        return;
    }
    const ULONGLONG apart = record.leftPressAt + GetDoubleClickTime() + kTickMs;
    const ULONGLONG now = GetTickCount64();
    if (now < apart) Settle(static_cast<DWORD>(apart - now));
}

void ActivateByTitleBar(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    // Left of the caption's middle, clear of the icon and the buttons.
    Click(r.left + 100, r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2);
    WaitUntil([&] { return GetForegroundWindow() == hwnd; }, 2000);
}

}  // namespace harness
