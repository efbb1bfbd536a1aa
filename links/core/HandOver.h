#pragma once
// What the desktop's answer to a hand-over means for the click. When the
// handler could not be started this time (the system short of memory or
// resources, or the handler's process failing to come up) the link is handed
// over once more, so that the click is not lost. A refusal that will not
// change (no handler for this kind of link, a handler that is not there, a
// conversation with it that broke off) is left alone, as is a success: the
// user is told of neither.

#include <cstdint>

namespace links {

// At most this many hand-overs for one click.
inline constexpr int kHandOverAttempts = 2;

// Whether the shell's answer `result` (ShellExecute's return value, as a
// number) says the handler could not be started for now.
constexpr bool HandlerFailedToStart(intptr_t result) {
    // 0: out of memory or resources. 8: out of memory. 11: the program could
    // not be started, which is also Wine's answer for a process that failed to
    // come up.
    return result == 0 || result == 8 || result == 11;
}

// Calls `handOver` (which returns the shell's answer) until the link is
// handed over or refused, or the attempts are used up.
template <typename HandOver>
void HandOverLink(HandOver&& handOver) {
    for (int attempt = 0; attempt < kHandOverAttempts; ++attempt) {
        if (!HandlerFailedToStart(handOver())) return;
    }
}

}  // namespace links
