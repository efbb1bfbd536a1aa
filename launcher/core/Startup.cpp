#include "launcher/core/Startup.h"

#include <utility>

namespace launcher {

int RunLauncher(StartupPlatform& platform, std::function<void()> cleanup) {
    Lifecycle lifecycle;
    // The desktop's open service may rely on OLE/COM being up on this thread.
    const bool release = platform.PrepareEnvironment();
    std::function<void()> registered = std::move(cleanup);

    if (!platform.CreateMainWindow(lifecycle)) {
        platform.ShowFatalError();
        registered = nullptr;
        if (release) platform.ReleaseEnvironment();
        return kFatalExitCode;
    }

    lifecycle.EnterLoop();
    int exitCode = 0;
    if (lifecycle.AnyWindowAlive()) exitCode = platform.RunEventLoop();

    if (registered) {
        auto once = std::move(registered);
        registered = nullptr;
        once();
    }
    // OLE/COM goes last: the window's objects may still hold COM references.
    platform.FreeMainWindow();
    if (release) platform.ReleaseEnvironment();
    return exitCode;
}

}  // namespace launcher
