#pragma once
// Which of the program's windows are alive and whether the event loop runs:
// together they decide when the process ends.

namespace launcher::core {

// Counts the program's live top-level windows and applies the quit rule.
class Lifecycle {
public:
    void WindowCreated() { ++m_liveWindows; }

    // Returns true when the quit request must be posted now: the last window
    // is gone and the event loop has been entered. A window destroyed during
    // start-up, before the loop, posts nothing.
    bool WindowDestroyed();

    // Whether the quit rule has asked for the quit request: from then on the
    // loop has nothing left to wait for.
    bool QuitPosted() const { return m_quitPosted; }

    void EnterLoop() { m_loopRunning = true; }
    bool AnyWindowAlive() const { return m_liveWindows > 0; }

private:
    int m_liveWindows = 0;
    bool m_loopRunning = false;
    bool m_quitPosted = false;
};

}  // namespace launcher::core
