#pragma once
// The order of start-up, event loop and shutdown.

#include "launcher/core/StartupPlatform.h"

#include <functional>

namespace launcher {

inline constexpr int kFatalExitCode = -1;

// Start-up, event loop and shutdown. Returns the process exit code.
// `cleanup` is called once after an orderly end and dropped after a failure.
int RunLauncher(StartupPlatform& platform, std::function<void()> cleanup = {});

}  // namespace launcher
