#pragma once
// What the program under test holds: its GDI objects, its USER objects and
// its private bytes, counted on its own user-interface thread between two of
// its messages. A message hook (resourceprobe.dll, next to the test program)
// counts them inside the program and hands the figures back through a block
// this side maps.
//
// Wine's GetGuiResources is a stub that says 0, so the probe counts for
// itself: the GDI objects in the handle table Wine keeps for each process;
// the program's windows; and its menus, cursors and icons, found by asking of
// every USER handle value whether it is one of those in this process.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "tests/windows/harness/ProgramHook.h"

namespace endtoend {

struct ResourceCounts {
    LONG gdiObjects = -1;  // -1: the table was not found
    LONG windows = 0;
    LONG menus = 0;
    LONG cursorsAndIcons = 0;
    uint64_t privateBytes = 0;

    LONG UserObjects() const { return windows + menus + cursorsAndIcons; }
};

struct ResourceProbeBlock {
    volatile LONG ready;
    ResourceCounts counts;
};

inline constexpr wchar_t kResourceProbeFileName[] = L"resourceprobe.dll";
inline constexpr char kResourceProbeHookName[] = "ResourceProbeHook";
inline constexpr wchar_t kResourceProbeMessage[] = L"VelmoraResourceProbe";

inline std::wstring ResourceProbeBlockName(DWORD processId) {
    return L"VelmoraResourceProbe-" + std::to_wstring(processId);
}

// Counts what the process of `window` holds, for the life of the object.
class ResourceWatch {
public:
    explicit ResourceWatch(HWND window);

    bool Ok() const { return m_block.Get() && m_hook.Ok(); }
    // Once the program's thread has taken every message sent before; nothing
    // when it did not answer in time.
    std::optional<ResourceCounts> Count(DWORD timeoutMs = 10000);

private:
    HWND m_window;
    harness::SharedBlock<ResourceProbeBlock> m_block;
    // Set once for the whole watch: the probe's library then stays loaded in
    // the program, and what loading it costs is the same at every count.
    harness::ProgramHook m_hook;
};

}  // namespace endtoend
