/*
 * Drives RunLauncher through a recording platform to check the order of its calls and its exit
 * code, and checks when Lifecycle counts a window as alive and when it posts a quit. In the shown
 * runs RunLauncher prepares the environment and creates the window. It runs the loop only when a
 * window is still alive, then frees the window, and releases the environment only if preparing it
 * succeeded. A window that fails to be created shows a fatal error instead and returns -1.
 * WindowDestroyed reports a quit only when the last window goes after EnterLoop.
 */
#include "launcher/core/Lifecycle.h"
#include "launcher/core/Startup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace launcher::core {
namespace {

// Records what start-up asks of the platform, and plays the window's part.
class FakePlatform : public StartupPlatform {
public:
    enum class Window { Created, Fails, DestroyedDuringCreation };

    explicit FakePlatform(Window window) : m_window(window) {}

    bool PrepareEnvironment() override {
        calls.push_back("prepare");
        return environmentUp;
    }
    // Plays the real window's part by counting the window in the lifecycle. In the
    // destroyed-during-creation case it reports the destruction at once, before any loop, so no
    // quit may be posted.
    bool CreateMainWindow(Lifecycle& lifecycle) override {
        calls.push_back("create");
        if (m_window == Window::Fails) return false;
        lifecycle.WindowCreated();
        m_lifecycle = &lifecycle;
        if (m_window == Window::DestroyedDuringCreation) quitPosted = lifecycle.WindowDestroyed();
        return true;
    }
    void ShowFatalError() override { calls.push_back("fatal"); }
    // Relies on CreateMainWindow having stored the lifecycle first.
    int RunEventLoop() override {
        calls.push_back("loop");
        // The user closes the window while the loop runs.
        quitPosted = m_lifecycle->WindowDestroyed();
        return 0;
    }
    void FreeMainWindow() override { calls.push_back("free window"); }
    void ReleaseEnvironment() override { calls.push_back("release"); }

    std::vector<std::string> calls;
    bool environmentUp = true;
    bool quitPosted = false;

private:
    Window m_window;
    Lifecycle* m_lifecycle = nullptr;
};

TEST(RunLauncherTest, OrderlyRunEndsWithZeroAndReleasesOleLast) {
    FakePlatform platform(FakePlatform::Window::Created);
    const int code = RunLauncher(platform);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(platform.quitPosted);
    EXPECT_EQ(platform.calls, (std::vector<std::string>{"prepare", "create", "loop", "free window", "release"}));
}

TEST(RunLauncherTest, FailedWindowShowsErrorAndReturnsMinusOne) {
    FakePlatform platform(FakePlatform::Window::Fails);
    const int code = RunLauncher(platform);
    EXPECT_EQ(code, -1);
    // The same -1 read as an unsigned process exit code is 0xFFFFFFFF.
    EXPECT_EQ(static_cast<unsigned>(code), 0xFFFFFFFFu);
    EXPECT_EQ(platform.calls, (std::vector<std::string>{"prepare", "create", "fatal", "release"}));
}

TEST(RunLauncherTest, NoLiveWindowSkipsTheLoopAndPostsNoQuit) {
    FakePlatform platform(FakePlatform::Window::DestroyedDuringCreation);
    const int code = RunLauncher(platform);
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(platform.quitPosted);
    EXPECT_EQ(platform.calls, (std::vector<std::string>{"prepare", "create", "free window", "release"}));
}

TEST(RunLauncherTest, OleThatDidNotComeUpIsNotReleased) {
    FakePlatform platform(FakePlatform::Window::Created);
    platform.environmentUp = false;
    EXPECT_EQ(RunLauncher(platform), 0);
    EXPECT_EQ(platform.calls, (std::vector<std::string>{"prepare", "create", "loop", "free window"}));
}

TEST(LifecycleTest, QuitOnlyWhenTheLastWindowGoesWhileTheLoopRuns) {
    Lifecycle lifecycle;
    lifecycle.WindowCreated();
    lifecycle.WindowCreated();
    EXPECT_FALSE(lifecycle.WindowDestroyed()) << "before the loop";
    lifecycle.EnterLoop();
    EXPECT_TRUE(lifecycle.AnyWindowAlive());
    EXPECT_FALSE(lifecycle.QuitPosted());
    EXPECT_TRUE(lifecycle.WindowDestroyed());
    EXPECT_FALSE(lifecycle.AnyWindowAlive());
    EXPECT_TRUE(lifecycle.QuitPosted());
}

TEST(LifecycleTest, AWindowGoneBeforeTheLoopLeavesNoQuitPosted) {
    Lifecycle lifecycle;
    lifecycle.WindowCreated();
    EXPECT_FALSE(lifecycle.WindowDestroyed());
    lifecycle.EnterLoop();
    EXPECT_FALSE(lifecycle.QuitPosted());
}

// A destroyed notice with no window counted does not lower the count, so the later creation still
// leaves one window alive.
TEST(LifecycleTest, ADestroyedNoticeWithNoWindowAliveCountsNothing) {
    Lifecycle lifecycle;
    lifecycle.WindowDestroyed();
    lifecycle.WindowCreated();
    EXPECT_TRUE(lifecycle.AnyWindowAlive());
}

TEST(LifecycleTest, OneOfTwoWindowsGoingDoesNotQuit) {
    Lifecycle lifecycle;
    lifecycle.WindowCreated();
    lifecycle.WindowCreated();
    lifecycle.EnterLoop();
    EXPECT_FALSE(lifecycle.WindowDestroyed());
    EXPECT_FALSE(lifecycle.QuitPosted());
    EXPECT_TRUE(lifecycle.WindowDestroyed());
    EXPECT_TRUE(lifecycle.QuitPosted());
}

}  // namespace
}  // namespace launcher::core
