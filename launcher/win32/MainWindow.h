#pragma once
// The program's one top-level window: a fixed-size frame around the service bar.

#include <windows.h>

#include <memory>

#include "common/win32/BaseWindow.h"
#include "common/win32/Handles.h"
#include "launcher/core/Lifecycle.h"
#include "servicebar/win32/ServiceBar.h"

namespace launcher::win32 {

class MainWindow final : public common::win32::BaseWindow<MainWindow> {
public:
    static constexpr const wchar_t* kClassName = L"VelmoraMainWindow";
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 516;
    static constexpr int kBarWidth = 300;
    static constexpr int kBarHeight = 485;
    static constexpr int kBarId = 1;

    // Builds the window and its bar and shows it. Returns nullptr on failure,
    // with nothing left behind. `lifecycle` hears of the window's destruction.
    static std::unique_ptr<MainWindow> Create(HINSTANCE instance, core::Lifecycle& lifecycle);
    ~MainWindow();

    // The window-level key filter, given each message before it is
    // translated and dispatched. Returns true if the message was consumed.
    bool PreTranslateMessage(const MSG& msg);

private:
    friend class common::win32::BaseWindow<MainWindow>;
    MainWindow(HINSTANCE instance, core::Lifecycle& lifecycle);
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);

    bool Build();
    void SetIcons();
    // The show command of the first show, from the one the program was started with.
    static int FirstShowCommand();
    void OnGetMinMaxInfo(MINMAXINFO& info);
    void OnPaint();
    void OnActivate(WPARAM wParam);
    void OnSetFocus();
    void OnWindowGone();
    void MoveFocus(bool forward);

    HINSTANCE m_instance;
    core::Lifecycle& m_lifecycle;
    HFONT m_font = nullptr;  // stock font: not ours to delete
    HWND m_savedFocus = nullptr;
    common::win32::Unique<HICON> m_bigIcon;
    common::win32::Unique<HICON> m_smallIcon;
    std::unique_ptr<servicebar::win32::ServiceBar> m_bar;
};

}  // namespace launcher::win32
