/*
 * Maps the block named for the bar's process, zeroes its count and records the bar before setting
 * the hook that fills it. Messages copies whatever the hook has written so far.
 */
#include "tests/windows/endtoend/MessageWatch.h"

namespace endtoend {

MessageWatch::MessageWatch(HWND bar) : m_block(MessageWatchBlockName(harness::ProcessOf(bar))) {
    MessageWatchBlock* block = m_block.Get();
    if (!block) return;
    // Reset before the hook is set, so the hook's first message lands at index zero.
    block->count = 0;
    block->bar = reinterpret_cast<uint64_t>(bar);
    m_hook = std::make_unique<harness::ProgramHook>(bar, kMessageWatchFileName, kMessageWatchHookName);
}

std::vector<WatchedMessage> MessageWatch::Messages() const {
    const MessageWatchBlock* block = m_block.Get();
    if (!block) return {};
    // Clamped so the copy never runs past the array.
    const size_t n = std::min<size_t>(static_cast<size_t>(block->count), kWatchCapacity);
    return std::vector<WatchedMessage>(block->messages, block->messages + n);
}

}  // namespace endtoend
