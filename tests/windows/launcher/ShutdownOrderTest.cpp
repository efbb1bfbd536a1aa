// The real start-up platform and main window through the real start-up and
// shutdown: by the time OLE/COM is released, the window's and its bar's
// objects are gone, and OLE/COM is still up while they go.
#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include "launcher/win32/WinPlatform.h"

namespace {

// Whether this thread's COM apartment is still there.
bool ComUp() {
    APTTYPE type{};
    APTTYPEQUALIFIER qualifier{};
    return SUCCEEDED(CoGetApartmentType(&type, &qualifier));
}

BOOL CALLBACK CloseOwnWindow(HWND hwnd, LPARAM) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    if (lstrcmpW(name, L"VelmoraMainWindow") == 0) PostMessageW(hwnd, WM_CLOSE, 0, 0);
    return TRUE;
}

// Hands every step to the real platform and notes what holds at the two
// steps of the shutdown.
class Observed final : public launcher::core::StartupPlatform {
public:
    explicit Observed(HINSTANCE instance) : m_real(instance, &launcher::win32::MainWindow::Create) {}

    bool PrepareEnvironment() override { return m_real.PrepareEnvironment(); }
    bool CreateMainWindow(launcher::core::Lifecycle& lifecycle) override {
        const bool made = m_real.CreateMainWindow(lifecycle);
        // The user closes the window as soon as the loop runs.
        EnumThreadWindows(GetCurrentThreadId(), &CloseOwnWindow, 0);
        return made;
    }
    void ShowFatalError() override { m_real.ShowFatalError(); }
    int RunEventLoop() override { return m_real.RunEventLoop(); }
    void FreeMainWindow() override {
        comUpWhileFreeing = ComUp();
        m_real.FreeMainWindow();
    }
    void ReleaseEnvironment() override {
        windowHeldAtRelease = m_real.HoldsMainWindow();
        m_real.ReleaseEnvironment();
    }

    bool comUpWhileFreeing = false;
    bool windowHeldAtRelease = true;

private:
    launcher::win32::WinPlatform m_real;
};

TEST(Shutdown, FreesTheWindowsObjectsBeforeOleComGoes) {
    Observed platform(GetModuleHandleW(nullptr));
    EXPECT_EQ(launcher::core::RunLauncher(platform), 0);
    EXPECT_TRUE(platform.comUpWhileFreeing) << "OLE/COM was gone when the window's objects were freed";
    EXPECT_FALSE(platform.windowHeldAtRelease) << "the window's objects still lived when OLE/COM was released";
    EXPECT_FALSE(ComUp());
}

}  // namespace
