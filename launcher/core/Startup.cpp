#include "launcher/core/Startup.h"

namespace launcher::core {

int RunLauncher(StartupPlatform& platform) {
    Lifecycle lifecycle;
    // The desktop's open service may rely on OLE/COM being up on this thread.
    const bool release = platform.PrepareEnvironment();

    if (!platform.CreateMainWindow(lifecycle)) {
        platform.ShowFatalError();
        if (release) platform.ReleaseEnvironment();
        return kFatalExitCode;
    }

    lifecycle.EnterLoop();
    int exitCode = 0;
    if (lifecycle.AnyWindowAlive()) exitCode = platform.RunEventLoop();

    // OLE/COM goes last: the window's objects may still hold COM references.
    platform.FreeMainWindow();
    if (release) platform.ReleaseEnvironment();
    return exitCode;
}

}  // namespace launcher::core
