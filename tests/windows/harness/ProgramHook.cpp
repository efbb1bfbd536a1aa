/*
 * Sets a WH_GETMESSAGE hook, taken by name from a library in the test program's folder, on a
 * window's thread until the object goes; any failed step leaves no hook, so Ok() is false.
 */
#include "tests/windows/harness/ProgramHook.h"

namespace harness {

DWORD ProcessOf(HWND window) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    return pid;
}

ProgramHook::ProgramHook(HWND window, const wchar_t* libraryFileName, const char* procedure) {
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    if (!thread) return;
    wchar_t self[MAX_PATH] = {};
    const std::wstring exe(self, GetModuleFileNameW(nullptr, self, MAX_PATH));
    // With no backslash in the path, find_last_of gives npos, npos + 1 wraps to 0, and the bare
    // file name is loaded.
    m_library = LoadLibraryW((exe.substr(0, exe.find_last_of(L'\\') + 1) + libraryFileName).c_str());
    if (!m_library) return;
    // Through the generic function type, which GCC accepts as a cast between any two.
    const auto hook = reinterpret_cast<HOOKPROC>(reinterpret_cast<void (*)()>(GetProcAddress(m_library, procedure)));
    if (hook) m_hook = SetWindowsHookExW(WH_GETMESSAGE, hook, m_library, thread);
}

// Unhooks before freeing the library, because the hook procedure lives in it.
ProgramHook::~ProgramHook() {
    if (m_hook) UnhookWindowsHookEx(m_hook);
    if (m_library) FreeLibrary(m_library);
}

}  // namespace harness
