#pragma once
// Start-up's platform on Windows: OLE, the main window, the message box for a
// failed start, and the event loop.

#include <windows.h>

#include <memory>

#include "launcher/core/Startup.h"
#include "launcher/win32/MainWindow.h"

namespace launcher::win32 {

// Creates the main window. Tests put a failing one in its place.
using MainWindowFactory = std::unique_ptr<MainWindow> (*)(HINSTANCE instance, core::Lifecycle& lifecycle);

class WinPlatform final : public core::StartupPlatform {
public:
    WinPlatform(HINSTANCE instance, MainWindowFactory factory) : m_instance(instance), m_factory(factory) {}

    bool PrepareEnvironment() override;
    bool CreateMainWindow(core::Lifecycle& lifecycle) override;
    void ShowFatalError() override;
    int RunEventLoop() override;
    void FreeMainWindow() override;
    void ReleaseEnvironment() override;

    // Whether the main window's object (and with it its control's) still lives.
    bool HoldsMainWindow() const { return m_window != nullptr; }

private:
    HINSTANCE m_instance;
    MainWindowFactory m_factory;
    std::unique_ptr<MainWindow> m_window;
    const core::Lifecycle* m_lifecycle = nullptr;
};

// The whole program: start-up, event loop and shutdown. Returns the exit code.
int RunProgram(HINSTANCE instance, MainWindowFactory factory);

}  // namespace launcher::win32
