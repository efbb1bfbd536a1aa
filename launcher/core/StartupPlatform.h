#pragma once
// What start-up needs from the platform, in the order it uses it.

#include "launcher/core/Lifecycle.h"

namespace launcher::core {

class StartupPlatform {
public:
    virtual ~StartupPlatform() = default;
    // Sets up OLE/COM for this thread. Returns whether it must be released.
    virtual bool PrepareEnvironment() = 0;
    // Creates and shows the main window; false if it cannot be created.
    virtual bool CreateMainWindow(Lifecycle& lifecycle) = 0;
    // Tells the user that start-up failed, and returns once dismissed.
    virtual void ShowFatalError() = 0;
    // Runs the event loop until the quit request; returns its code.
    virtual int RunEventLoop() = 0;
    // Frees what is left of the main window and its control (fonts, bitmaps,
    // the accessible object) once the window is gone.
    virtual void FreeMainWindow() = 0;
    virtual void ReleaseEnvironment() = 0;
};

}  // namespace launcher::core
