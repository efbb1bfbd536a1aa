#include "launcher/win32/MainWindow.h"

#include <shellapi.h>

#include <algorithm>
#include <array>
#include <optional>

#include "launcher/core/FirstShow.h"
#include "launcher/core/KeyFilter.h"
#include "launcher/core/Placement.h"
#include "links/win32/OpenLink.h"
#include "resources/resource.h"

namespace launcher::win32 {

using namespace launcher::core;

namespace {

constexpr const wchar_t* kCaption = L"Velmora";
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr int kProgramIconSize = 48;

common::win32::Unique<HICON> LoadProgramIcon(HINSTANCE instance) {
    return common::win32::Unique<HICON>(static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(IDI_VELMORA), IMAGE_ICON, kProgramIconSize, kProgramIconSize, LR_DEFAULTCOLOR)));
}

bool IsModifierDown(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

}  // namespace

MainWindow::MainWindow(HINSTANCE instance, Lifecycle& lifecycle)
    : m_instance(instance), m_lifecycle(lifecycle) {}

MainWindow::~MainWindow() { DestroyOwnWindow(); }

std::unique_ptr<MainWindow> MainWindow::Create(HINSTANCE instance, Lifecycle& lifecycle) {
    if (!RegisterWindowClass(instance, 0)) return nullptr;
    std::unique_ptr<MainWindow> window(new MainWindow(instance, lifecycle));
    if (!window->Build()) return nullptr;
    return window;
}

bool MainWindow::Build() {
    const WindowPlacement place = CentredPlacement(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                                   kWidth, kHeight);
    if (!CreateOwnWindow(m_instance, kStyle, kCaption, place.x, place.y, place.width, place.height, nullptr,
                         nullptr)) {
        return false;
    }
    // Creation clamps a window to what fits the screen (a 480-pixel-high
    // screen gives a shorter one); the size and place are fixed, so insist.
    RECT rect{};
    GetWindowRect(Hwnd(), &rect);
    if (rect.left != place.x || rect.top != place.y || rect.right - rect.left != place.width ||
        rect.bottom - rect.top != place.height) {
        SetWindowPos(Hwnd(), nullptr, place.x, place.y, place.width, place.height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }

    SetIcons();
    m_font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    SendMessageW(Hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);

    m_bar = servicebar::win32::ServiceBar::Create(Hwnd(), 0, 0, kBarWidth, kBarHeight, kBarId);
    if (!m_bar) {
        DestroyOwnWindow();
        return false;
    }
    m_bar->BindItemClick(&links::win32::onServiceItemClicked);
    ShowWindow(m_bar->Hwnd(), SW_SHOWNA);
    // Activation hands the focus on to the bar (OnSetFocus).
    ShowWindow(Hwnd(), FirstShowCommand());
    // Windows may put the show command of the shortcut that started the
    // program in place of the first one given here; a maximised window is
    // set back at once (its size and place are the same, WM_GETMINMAXINFO).
    if (IsZoomed(Hwnd())) ShowWindow(Hwnd(), SW_SHOWNORMAL);
    UpdateWindow(Hwnd());
    return true;
}

int MainWindow::FirstShowCommand() {
    static_assert(kShowNormal == SW_SHOWNORMAL && kShowMinimized == SW_SHOWMINIMIZED && kMinimize == SW_MINIMIZE &&
                      kShowMinNoActive == SW_SHOWMINNOACTIVE && kForceMinimize == SW_FORCEMINIMIZE,
                  "the show commands as the platform numbers them");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    std::optional<int> given;
    if (startup.dwFlags & STARTF_USESHOWWINDOW) given = startup.wShowWindow;
    return static_cast<int>(FirstShowFor(given));
}

void MainWindow::SetIcons() {
    m_bigIcon = LoadProgramIcon(m_instance);
    m_smallIcon = LoadProgramIcon(m_instance);
    if (!m_bigIcon || !m_smallIcon) {
        // The file's own icon is the same picture, reached another way.
        std::array<wchar_t, MAX_PATH> path{};
        const DWORD length = GetModuleFileNameW(m_instance, path.data(), MAX_PATH);
        HICON big = nullptr;
        HICON small = nullptr;
        if (length > 0 && length < MAX_PATH) ExtractIconExW(path.data(), 0, &big, &small, 1);
        m_bigIcon = common::win32::Unique<HICON>(big);
        m_smallIcon = common::win32::Unique<HICON>(small);
    }
    SendMessageW(Hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_bigIcon.Get()));
    SendMessageW(Hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_smallIcon.Get()));
}

bool MainWindow::PreTranslateMessage(const MSG& msg) {
    if (!Hwnd() || msg.message != WM_KEYDOWN) return false;
    if (msg.hwnd != Hwnd() && !IsChild(Hwnd(), msg.hwnd)) return false;

    Key key = Key::Other;
    if (msg.wParam == VK_ESCAPE) key = Key::Escape;
    if (msg.wParam == VK_TAB) key = Key::Tab;
    if (key == Key::Other) return false;

    const Modifiers modifiers{IsModifierDown(VK_CONTROL), IsModifierDown(VK_SHIFT), IsModifierDown(VK_MENU)};
    const KeyAction action = FilterKeyDown(key, modifiers);
    // A key the window takes never reaches the bar, but it is still a key
    // press, and a showing tooltip goes at any.
    if (action != KeyAction::PassOn && m_bar) m_bar->KeyPressed();
    switch (action) {
    case KeyAction::PassOn:
        return false;
    case KeyAction::Close:
        SendMessageW(Hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    case KeyAction::FocusNext:
        MoveFocus(true);
        return true;
    case KeyAction::FocusPrevious:
        MoveFocus(false);
        return true;
    }
    return false;
}

void MainWindow::MoveFocus(bool forward) {
    HWND next = GetNextDlgTabItem(Hwnd(), GetFocus(), forward ? FALSE : TRUE);
    if (next) SetFocus(next);
}

LRESULT MainWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NCCREATE:
        // From here on the window's destruction, even of a creation that
        // fails later, ends in OnWindowGone.
        m_lifecycle.WindowCreated();
        break;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case WM_ACTIVATE:
        OnActivate(wParam);
        break;
    case WM_SETFOCUS:
        OnSetFocus();
        return 0;
    case WM_GETMINMAXINFO:
        OnGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        // The session really ends: close the way the user would, so the
        // process ends in order with 0 instead of being cut off. A log-off
        // that was called off leaves the window as it is.
        if (wParam) DestroyOwnWindow();
        return 0;
    }
    return DefaultHandling(msg, wParam, lParam);
}

void MainWindow::OnGetMinMaxInfo(MINMAXINFO& info) {
    // The platform caps windows at the screen's size; ours is fixed at
    // 300 x 516 even on a screen less tall than that.
    info.ptMaxTrackSize.x = std::max<LONG>(info.ptMaxTrackSize.x, kWidth);
    info.ptMaxTrackSize.y = std::max<LONG>(info.ptMaxTrackSize.y, kHeight);
    // Nothing maximises the window, but another program can still ask for it
    // (a shortcut's start-up command, ShowWindow from outside): a maximised
    // window keeps its size and its place.
    info.ptMaxSize = POINT{kWidth, kHeight};
    RECT rect{};
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!IsIconic(Hwnd()) && GetWindowRect(Hwnd(), &rect)) {
        info.ptMaxPosition = POINT{rect.left, rect.top};
    } else if (GetWindowPlacement(Hwnd(), &placement)) {
        info.ptMaxPosition = POINT{placement.rcNormalPosition.left, placement.rcNormalPosition.top};
    }
}

void MainWindow::OnPaint() {
    common::win32::PaintScope ps(Hwnd());
    // The bar's area is clipped away (WS_CLIPCHILDREN); the face colour is
    // read each time so a theme change shows at the next paint.
    FillRect(ps.Dc(), &ps.Area(), GetSysColorBrush(COLOR_3DFACE));
}

void MainWindow::OnActivate(WPARAM wParam) {
    if (LOWORD(wParam) != WA_INACTIVE) return;
    HWND focus = GetFocus();
    m_savedFocus = (focus && IsChild(Hwnd(), focus)) ? focus : nullptr;
}

void MainWindow::OnSetFocus() {
    HWND target = m_savedFocus;
    if (!target || !IsWindow(target) || !IsChild(Hwnd(), target)) {
        target = GetNextDlgTabItem(Hwnd(), nullptr, FALSE);
    }
    if (target) SetFocus(target);
}

void MainWindow::OnWindowGone() {
    m_savedFocus = nullptr;
    m_bigIcon.Reset();
    m_smallIcon.Reset();
    if (m_lifecycle.WindowDestroyed()) PostQuitMessage(0);
}

}  // namespace launcher::win32
