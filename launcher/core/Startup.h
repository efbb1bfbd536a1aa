#pragma once
// The order of start-up, event loop and shutdown.

#include "launcher/core/StartupPlatform.h"

namespace launcher::core {

inline constexpr int kFatalExitCode = -1;

// Start-up, event loop and shutdown. Returns the process exit code.
int RunLauncher(StartupPlatform& platform);

}  // namespace launcher::core
