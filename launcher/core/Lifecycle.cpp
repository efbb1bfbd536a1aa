/*
 * Applies the quit rule as each window goes.
 */
#include "launcher/core/Lifecycle.h"

namespace launcher::core {

bool Lifecycle::WindowDestroyed() {
    // A destruction beyond the count leaves it at zero.
    if (m_liveWindows > 0) --m_liveWindows;
    const bool quit = m_liveWindows == 0 && m_loopRunning;
    if (quit) m_quitPosted = true;
    return quit;
}

}  // namespace launcher::core
