/*
 * Reads resource counts from the process behind a window, through a block shared under that
 * process's id and a hook placed in it with the probe library.
 */
#include "tests/windows/endtoend/ResourceCounts.h"

#include "tests/windows/harness/Harness.h"

namespace endtoend {

ResourceWatch::ResourceWatch(HWND window)
    : m_window(window),
      m_block(ResourceProbeBlockName(harness::ProcessOf(window))),
      m_hook(window, kResourceProbeFileName, kResourceProbeHookName) {}

std::optional<ResourceCounts> ResourceWatch::Count(DWORD timeoutMs) {
    ResourceProbeBlock* block = m_block.Get();
    if (!Ok()) return std::nullopt;
    // Cleared before posting, so a flag left by an earlier count cannot end the wait early.
    InterlockedExchange(&block->ready, 0);
    if (!PostMessageW(m_window, RegisterWindowMessageW(kResourceProbeMessage), 0, 0)) return std::nullopt;
    if (!harness::WaitUntil([&] { return block->ready != 0; }, timeoutMs, 5)) return std::nullopt;
    return block->counts;
}

}  // namespace endtoend
