#pragma once
// What every end-to-end test uses to drive the real program under Wine: start
// it, find its window, send real input, read real screen pixels and the links
// that reached the desktop's handler.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/win32/OffScreen.h"
#include "support/win32/ProcessWindows.h"
#include "support/win32/Text.h"
#include "tests/windows/harness/CursorImage.h"

namespace harness {

// From the support library, which the benchmarks use too.
using support::win32::Narrow;
using support::win32::OffScreen;
using support::win32::VisibleWindowOf;
using support::win32::Widen;
using support::win32::WinePath;

// ---- files and paths ----
std::wstring VelmoraExe();  // the program under test
std::wstring OutputDir();   // screenshots land here (created)

// ---- the program under test ----
class Program {
public:
    // Starts `exe` with the given argument text (may be empty) and, when
    // given, a show command in its STARTUPINFO, as a shortcut passes its "Run" setting.
    static std::unique_ptr<Program> Start(const std::wstring& exe, const std::wstring& arguments = L"",
                                          std::optional<WORD> showCommand = std::nullopt);
    static std::unique_ptr<Program> StartVelmora(const std::wstring& arguments = L"") {
        return Start(VelmoraExe(), arguments);
    }
    ~Program();  // kills the process if it still runs
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The visible top-level window of the given class that this process owns,
    // once it is there and its painted picture has stood still; nullptr after
    // the timeout (and a line on stderr when the window showed but never
    // stood still).
    HWND WaitForWindow(const wchar_t* className = L"VelmoraMainWindow", DWORD timeoutMs = 15000);
    // True and the exit code once the process has ended within the timeout.
    bool WaitForExit(DWORD timeoutMs, DWORD* exitCode);
    bool IsRunning() const;
    DWORD Id() const { return m_info.dwProcessId; }

private:
    Program() = default;
    PROCESS_INFORMATION m_info{};
};

// ---- real input ----
// Each waits for what it set off: a move until the pointer rests where it was
// sent (Wine and X agree on it), a press, release or key until the window that
// took it is idle again (WaitForIdle).
enum class Button { Left, Right };
void MoveMouse(int x, int y);  // screen coordinates
// A press and a release where the pointer is: where MoveMouse put it. A left
// press (here, in Click, ClickNow and DoubleClick) is never the second press
// of a double-click with the one before: it waits where it has to
// (NoDoubleClickWith).
void MouseDown(Button button = Button::Left);
void MouseUp(Button button = Button::Left);
void Click(int x, int y, Button button = Button::Left);
void DoubleClick(int x, int y);
// Moves, presses and releases in one go, leaving the program no time to react
// in between: for hitting something that moves.
void ClickNow(int x, int y);
void Wheel(int x, int y, int delta);
void KeyDown(WORD vk);
void KeyUp(WORD vk);
// Presses `vk` with the given modifier keys held (VK_CONTROL, VK_SHIFT, VK_MENU).
void PressKey(WORD vk, std::initializer_list<WORD> modifiers = {});
// Raw input, sent at once with no wait and no check of where the pointer
// ends up: for streams of input faster than a user's. `flags` are the
// MOUSEEVENTF_ button or wheel flags; the event carries its position.
void SendMouseNow(DWORD flags, int x, int y, DWORD data = 0);
void SendKeyNow(WORD vk, bool up);
// Brings `hwnd` to the foreground the way a user would: a click on its title bar.
void ActivateByTitleBar(HWND hwnd);
// Waits until a left press at `at` (screen coordinates) cannot make a
// double-click with the last one this process sent: at once where it is
// outside the double-click rectangle around it, else once the double-click
// time has passed.
void NoDoubleClickWith(POINT at);

// ---- windows of other processes ----
// The top-level windows that process `processId` owns, in z-order.
std::vector<HWND> TopLevelWindowsOf(DWORD processId, bool visibleOnly = true);
std::wstring ClassOf(HWND hwnd);
// The window that has the keyboard focus on `window`'s thread, or nullptr.
HWND FocusOf(HWND window);
// The cursor that `window`'s thread shows now, drawn inside that thread's own
// process by the cursor probe (cursorprobe.dll, which must lie next to the
// test program); empty if it could not be read.
CursorImage CursorShownBy(HWND window, DWORD timeoutMs = 3000);

// ---- real screen pixels ----
struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};
std::string ToString(const Rgb& c);

class ScreenImage {
public:
    // Copies a rectangle of the screen, in screen coordinates.
    static ScreenImage Capture(const RECT& area);
    static ScreenImage CaptureWindow(HWND hwnd);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Pixel at coordinates relative to the captured rectangle.
    Rgb At(int x, int y) const;
    int Count(const Rgb& colour) const;
    int Count(const Rgb& colour, const RECT& within) const;
    bool Contains(const Rgb& colour, const RECT& within) const { return Count(colour, within) > 0; }
    bool SameAs(const ScreenImage& other) const;
    bool SavePng(const std::wstring& fileName) const;  // into OutputDir()
    bool SavePngTo(const std::wstring& path) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_rgb;
};

// ---- waiting for what is expected ----
// Waits, pumping this thread's messages, until `done` or the timeout,
// asking every `intervalMs`.
bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000, DWORD intervalMs = 20);
// A fixed wait: only where it shows that something does NOT happen, as long
// as the figure it stands for (the double-click time, the hover time).
void Settle(DWORD ms);
// The time the pointer must rest for a hover; Wine also looks for the pointer
// having left a window on a timer of this length.
UINT HoverTimeMs();
// Waits until the thread of `window` has taken every message and input event
// queued for it so far and handled what they started (short of timers);
// false if the window is gone or its thread never got there.
bool WaitForIdle(HWND window, DWORD timeoutMs = 5000);
// How long a picture must stay the same to count as still: ten steps of a
// slide (20 ms each), and four times the longest Wine holds a painted frame
// back from the screen (50 ms, for a thread that never waits).
constexpr DWORD kStillForMs = 200;
// Captures with `capture` until it gives the same picture for kStillForMs
// while `unsettled` (if given) stays false: true, with that picture in
// `still`. False when the time-out came first; `still` then holds the last
// picture taken, for the failure message.
[[nodiscard]] bool WaitForStill(const std::function<ScreenImage()>& capture, const std::function<bool()>& unsettled,
                                ScreenImage* still, DWORD timeoutMs = 8000);
// Waits until `window` has painted all it had to and its picture on the
// screen has stayed still; false if the window is gone, or never got there.
[[nodiscard]] bool WaitForPicture(HWND window, DWORD timeoutMs = 8000);

// ---- the desktop's link handler ----
// The recorder writes each link it is handed as one line of this file.
std::wstring HandoverLog();
void ClearHandovers();
// The links handed over so far, one a line, and a line saying so for each
// recorder that could not write its own: it then matches no link.
std::vector<std::string> ReadHandovers();
// Waits until at least `count` links have arrived; returns what arrived.
std::vector<std::string> WaitForHandovers(size_t count, DWORD timeoutMs = 8000);
// Waits until no recorder runs: every link handed over so far is in the log.
// (A program hands a link over by starting the recorder, before it returns.)
// Given the window of a program that is still running, first until its
// thread is idle: then it has handed over all it was going to for what it
// has been sent so far.
bool WaitForRecordersToEnd(HWND handingOver = nullptr, DWORD timeoutMs = 10000);
// Waits until no process that process `processId` started still runs (the
// handlers of what it handed to the desktop, for one).
bool WaitForProcessesStartedBy(DWORD processId, DWORD timeoutMs = 10000);

}  // namespace harness
