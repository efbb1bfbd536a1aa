#include "tests/windows/endtoend/ResourceCounts.h"

#include "tests/windows/harness/Harness.h"

namespace endtoend {

ResourceWatch::ResourceWatch(HWND window) : m_window(window) {
    DWORD pid = 0;
    const DWORD thread = GetWindowThreadProcessId(window, &pid);
    if (!thread) return;
    m_mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(ResourceProbeBlock),
                                   ResourceProbeBlockName(pid).c_str());
    if (!m_mapping) return;
    m_block = static_cast<ResourceProbeBlock*>(MapViewOfFile(m_mapping, FILE_MAP_WRITE, 0, 0, sizeof(ResourceProbeBlock)));
    if (!m_block) return;
    wchar_t self[MAX_PATH] = {};
    const std::wstring exe(self, GetModuleFileNameW(nullptr, self, MAX_PATH));
    m_library = LoadLibraryW((exe.substr(0, exe.find_last_of(L'\\') + 1) + kResourceProbeFileName).c_str());
    if (!m_library) return;
    // Through the generic function type, which GCC accepts as a cast between any two.
    const auto hook = reinterpret_cast<HOOKPROC>(
        reinterpret_cast<void (*)()>(GetProcAddress(m_library, kResourceProbeHookName)));
    // Set once for the whole watch: the probe's library then stays loaded in
    // the program, and what loading it costs is the same at every count.
    if (hook) m_hook = SetWindowsHookExW(WH_GETMESSAGE, hook, m_library, thread);
}

ResourceWatch::~ResourceWatch() {
    if (m_hook) UnhookWindowsHookEx(m_hook);
    if (m_library) FreeLibrary(m_library);
    if (m_block) UnmapViewOfFile(m_block);
    if (m_mapping) CloseHandle(m_mapping);
}

std::optional<ResourceCounts> ResourceWatch::Count(DWORD timeoutMs) {
    if (!m_hook) return std::nullopt;
    InterlockedExchange(&m_block->ready, 0);
    if (!PostMessageW(m_window, RegisterWindowMessageW(kResourceProbeMessage), 0, 0)) return std::nullopt;
    if (!harness::WaitUntil([&] { return m_block->ready != 0; }, timeoutMs, 5)) return std::nullopt;
    return m_block->counts;
}

}  // namespace endtoend
