// Waiting for what a test expects, never for a length of time: a condition
// polled at a short interval with a generous time-out that only a failure
// reaches.
#include <windows.h>
#include <tlhelp32.h>

#include "tests/windows/harness/Harness.h"

namespace harness {

bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs, DWORD intervalMs) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (done()) return true;
        if (GetTickCount64() >= end) return false;
        Sleep(intervalMs);
    }
}

void Settle(DWORD ms) {
    WaitUntil([] { return false; }, ms);
}

UINT HoverTimeMs() {
    UINT hoverMs = 400;
    SystemParametersInfoW(SPI_GETMOUSEHOVERTIME, 0, &hoverMs, 0);
    return hoverMs;
}

namespace {

BOOL CALLBACK CollectChild(HWND child, LPARAM param) {
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(child);
    return TRUE;
}

// Whether `window` or a window inside it still has something to paint.
bool HasUnpainted(HWND window) {
    std::vector<HWND> windows{window};
    EnumChildWindows(window, &CollectChild, reinterpret_cast<LPARAM>(&windows));
    for (HWND w : windows) {
        if (GetUpdateRect(w, nullptr, FALSE)) return true;
    }
    return false;
}

}  // namespace

bool WaitForIdle(HWND window, DWORD timeoutMs) {
    if (!window || !IsWindow(window)) return false;
    if (window == GetDesktopWindow() || !IsWindowVisible(window) || IsIconic(window)) {
        // A window that does not paint: its thread has at least come back to
        // its message loop once two sent messages are answered.
        for (int i = 0; i < 2; ++i) {
            if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, nullptr)) return false;
        }
        return true;
    }
    // A thread paints only once no message, no input and no quit request is
    // left in its queue: one pixel to paint again, painted, means it has taken
    // everything sent to it so far, and handled all that this started short
    // of a timer.
    const RECT pixel{0, 0, 1, 1};
    RedrawWindow(window, &pixel, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    return WaitUntil([&] { return !IsWindow(window) || !HasUnpainted(window); }, timeoutMs, 2) && IsWindow(window);
}

bool WaitForStill(const std::function<ScreenImage()>& capture, const std::function<bool()>& unsettled,
                  ScreenImage* still, DWORD timeoutMs) {
    ScreenImage last = capture();
    ULONGLONG since = GetTickCount64();
    const bool settled = WaitUntil(
        [&] {
            ScreenImage now = capture();
            if (!now.SameAs(last) || (unsettled && unsettled())) {
                last = std::move(now);
                since = GetTickCount64();
                return false;
            }
            return GetTickCount64() - since >= kStillForMs;
        },
        timeoutMs);
    *still = std::move(last);
    return settled;
}

bool WaitForPicture(HWND window, DWORD timeoutMs) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    if (!WaitForIdle(window, timeoutMs)) return false;
    if (IsIconic(window)) return true;
    const ULONGLONG now = GetTickCount64();
    ScreenImage picture;
    return WaitForStill([&] { return ScreenImage::CaptureWindow(window); }, [&] { return HasUnpainted(window); },
                        &picture, static_cast<DWORD>(end > now ? end - now : 0)) &&
           IsWindow(window);
}

namespace {

// Whether a process that `matches` runs in this Wine; true when that cannot
// be told.
bool AnyProcess(const std::function<bool(const PROCESSENTRY32W&)>& matches) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return true;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    bool found = false;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found; more = Process32NextW(snapshot, &entry)) {
        found = matches(entry);
    }
    CloseHandle(snapshot);
    return found;
}

}  // namespace

bool WaitForRecordersToEnd(HWND handingOver, DWORD timeoutMs) {
    if (handingOver) WaitForIdle(handingOver, timeoutMs);
    return WaitUntil(
        [] { return !AnyProcess([](const PROCESSENTRY32W& p) { return lstrcmpiW(p.szExeFile, L"recorder.exe") == 0; }); },
        timeoutMs, 10);
}

bool WaitForProcessesStartedBy(DWORD processId, DWORD timeoutMs) {
    return WaitUntil(
        [&] { return !AnyProcess([&](const PROCESSENTRY32W& p) { return p.th32ParentProcessID == processId; }); },
        timeoutMs, 10);
}

}  // namespace harness
