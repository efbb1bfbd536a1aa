// The hook side of ResourceWatch: counts, on the program's user-interface
// thread, what the program holds.
#include <windows.h>
#include <psapi.h>
#include <winternl.h>

#include <cstdint>

#include "tests/windows/endtoend/ResourceCounts.h"

using endtoend::ResourceCounts;

namespace {

// One entry of the GDI handle table, as Wine lays it out for 32-bit and
// 64-bit processes alike; an entry in use has a type.
struct GdiHandleEntry {
    uint64_t object;
    uint32_t owner;
    uint16_t unique;
    uint8_t type;
    uint8_t flags;
    uint64_t user;
};
static_assert(sizeof(GdiHandleEntry) == 24, "Wine's GDI handle table entry");
constexpr size_t kGdiHandleCount = 0x10000;
// Where the blocks keep what is read here, as Windows lays them out.
constexpr uintptr_t kPeb64GdiTable = 0xF8;
constexpr uintptr_t kPeb32GdiTable = 0x94;
constexpr uintptr_t kTeb32GdiBatchCount = 0xF70;
constexpr uintptr_t kTeb64Peb = 0x60;

template <typename T>
T At(uintptr_t address) {
    return *reinterpret_cast<const T*>(address);
}

#ifndef _WIN64
// This thread's environment block, asked of the system rather than read
// through the segment register.
uintptr_t ThreadBlock() {
    struct {
        LONG exitStatus;
        void* tebBaseAddress;
        void* clientId[2];
        ULONG_PTR affinityMask;
        LONG priority;
        LONG basePriority;
    } thread{};
    if (NtQueryInformationThread(GetCurrentThread(), ThreadBasicInformation, &thread, sizeof thread, nullptr) != 0) {
        return 0;
    }
    return reinterpret_cast<uintptr_t>(thread.tebBaseAddress);
}
#endif

// Where the process environment block keeps the table. A 32-bit program
// under 64-bit Wine finds it in the 64-bit block, whose thread block the
// 32-bit one names in its GDI batch count.
const GdiHandleEntry* GdiTable() {
    PROCESS_BASIC_INFORMATION process{};
    if (NtQueryInformationProcess(GetCurrentProcess(), ProcessBasicInformation, &process, sizeof process, nullptr) != 0) {
        return nullptr;
    }
    const auto peb = reinterpret_cast<uintptr_t>(process.PebBaseAddress);
#ifdef _WIN64
    return At<const GdiHandleEntry*>(peb + kPeb64GdiTable);
#else
    if (const auto* table = At<const GdiHandleEntry*>(peb + kPeb32GdiTable)) return table;
    const uintptr_t teb = ThreadBlock();
    if (!teb) return nullptr;
    const auto teb64 = static_cast<uintptr_t>(At<ULONG>(teb + kTeb32GdiBatchCount));
    if (!teb64) return nullptr;
    const auto peb64 = static_cast<uintptr_t>(At<uint64_t>(teb64 + kTeb64Peb));
    return reinterpret_cast<const GdiHandleEntry*>(static_cast<uintptr_t>(At<uint64_t>(peb64 + kPeb64GdiTable)));
#endif
}

LONG CountGdiObjects() {
    const GdiHandleEntry* table = GdiTable();
    if (!table) return -1;
    LONG count = 0;
    for (size_t i = 0; i < kGdiHandleCount; ++i) count += table[i].type != 0;
    return count;
}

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
    counts.gdiObjects = CountGdiObjects();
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
