/*
 * Starts a program as a child process and notes the clock just before creating it. Keeps the
 * process and thread handles so the caller can find the window, read the memory and close the
 * program. The destructor ends a process that is still running, then releases both handles.
 */
#include "bench/Launched.h"

#include <psapi.h>

#include "bench/Clock.h"
#include "support/win32/ProcessWindows.h"

namespace bench {

std::unique_ptr<Launched> Launched::Start(const std::wstring& exe) {
    std::unique_ptr<Launched> run(new Launched);
    // The path is quoted so that one containing spaces stays a single first argument.
    std::wstring commandLine = L"\"" + exe + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    run->m_startMs = NowMs();
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &run->m_info)) {
        return nullptr;
    }
    return run;
}

Launched::~Launched() {
    if (!m_info.hProcess) return;
    // A zero-timeout wait tells whether the process is still running. If it is, it is killed and
    // given up to five seconds to end before the handles close.
    if (WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(m_info.hProcess, 1);
        WaitForSingleObject(m_info.hProcess, 5000);
    }
    CloseHandle(m_info.hThread);
    CloseHandle(m_info.hProcess);
}

HWND Launched::FindWindowOfClass(const wchar_t* className) const {
    return support::win32::VisibleWindowOf(m_info.dwProcessId, className);
}

bool Launched::ReadMemory(MemorySample& sample) const {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(m_info.hProcess, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                              sizeof counters)) {
        return false;
    }
    // The two are the same figure, the process's commit charge; Wine fills in
    // only the older one for a process other than the caller.
    sample.privateBytes = counters.PrivateUsage != 0 ? counters.PrivateUsage : counters.PagefileUsage;
    sample.workingSet = counters.WorkingSetSize;
    return true;
}

bool Launched::Close(HWND window, DWORD timeoutMs) {
    if (window) PostMessageW(window, WM_CLOSE, 0, 0);
    // True only if the process ended within the timeout. A null window skips the close request and
    // only waits.
    return WaitForSingleObject(m_info.hProcess, timeoutMs) == WAIT_OBJECT_0;
}

RECT ClientAreaOnScreen(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    // Mapping the rectangle as two points turns its client corners into screen coordinates.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}  // namespace bench
