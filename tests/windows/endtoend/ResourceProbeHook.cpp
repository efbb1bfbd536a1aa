// The hook side of ResourceWatch: counts, on the program's user-interface
// thread, what the program holds.
#include <windows.h>
#include <psapi.h>
#include <winternl.h>

#include <cstdint>

#include "tests/windows/endtoend/ResourceCounts.h"
#include "tests/windows/harness/GdiObjects.h"

using endtoend::ResourceCounts;

namespace {

BOOL CALLBACK CountChild(HWND, LPARAM param) {
    ++*reinterpret_cast<LONG*>(param);
    return TRUE;
}

void CountWithChildren(HWND hwnd, LONG* count) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid != GetCurrentProcessId()) return;
    ++*count;
    // Every descendant, not only the children.
    EnumChildWindows(hwnd, &CountChild, reinterpret_cast<LPARAM>(count));
}

BOOL CALLBACK CountWindow(HWND hwnd, LPARAM param) {
    CountWithChildren(hwnd, reinterpret_cast<LONG*>(param));
    return TRUE;
}

LONG CountWindows() {
    LONG count = 0;
    EnumWindows(&CountWindow, reinterpret_cast<LPARAM>(&count));
    // Message-only windows are not among the top-level ones.
    for (HWND w = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); w;
         w = FindWindowExW(HWND_MESSAGE, w, nullptr, nullptr)) {
        CountWithChildren(w, &count);
    }
    return count;
}

// Wine's USER handles are 0x20 + twice an index, up to 0xFFEF, with a
// generation in the high word that a handle given without one matches: every
// value there is asked once whether it is a menu, or a cursor or icon, of
// this process.
constexpr UINT_PTR kFirstUserHandle = 0x20;
constexpr UINT_PTR kLastUserHandle = 0xFFEF;

void CountMenusAndCursors(ResourceCounts* counts) {
    using FrameInfo = HCURSOR(WINAPI*)(HCURSOR, DWORD, DWORD, DWORD*, DWORD*);
    // Undocumented but long exported; it tells a cursor or icon from anything else and makes nothing.
    const auto frameInfo = reinterpret_cast<FrameInfo>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetCursorFrameInfo")));
    for (UINT_PTR value = kFirstUserHandle; value <= kLastUserHandle; value += 2) {
        if (IsMenu(reinterpret_cast<HMENU>(value))) ++counts->menus;
        DWORD rate = 0, steps = 0;
        if (frameInfo && frameInfo(reinterpret_cast<HCURSOR>(value), 0, 0, &rate, &steps)) ++counts->cursorsAndIcons;
    }
}

ResourceCounts CountAll() {
    ResourceCounts counts;
    counts.gdiObjects = harness::CountGdiObjects();
    counts.windows = CountWindows();
    CountMenusAndCursors(&counts);
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof memory;
    if (GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory)) {
        // The two are the same figure, the process's commit charge; Wine fills in only the older one.
        counts.privateBytes = memory.PrivateUsage != 0 ? memory.PrivateUsage : memory.PagefileUsage;
    }
    return counts;
}

void Answer() {
    HANDLE mapping = OpenFileMappingW(FILE_MAP_WRITE, FALSE,
                                      endtoend::ResourceProbeBlockName(GetCurrentProcessId()).c_str());
    if (!mapping) return;
    auto* block = static_cast<endtoend::ResourceProbeBlock*>(
        MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(endtoend::ResourceProbeBlock)));
    if (block) {
        block->counts = CountAll();
        InterlockedExchange(&block->ready, 1);
        UnmapViewOfFile(block);
    }
    CloseHandle(mapping);
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK ResourceProbeHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && wParam == PM_REMOVE) {
        MSG* msg = reinterpret_cast<MSG*>(lParam);
        if (msg->message == RegisterWindowMessageW(endtoend::kResourceProbeMessage)) {
            Answer();
            // The program itself never sees the probe.
            msg->message = WM_NULL;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
