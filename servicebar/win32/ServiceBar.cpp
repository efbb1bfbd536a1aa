/*
 * The bar's window procedure: it turns Win32 messages into calls on the BarState and carries out
 * the Reaction each call returns through Apply. WM_CREATE builds the paint surface, the tooltip
 * and the state; until then, and after a failed creation, m_state is null and every message goes
 * to the default handling. Mouse messages reach the tooltip first, then pointer and slide-timer
 * messages go to HandleInput and the rest to the switch. A size change re-measures the state, then
 * moves the tooltip's tools and announces changes to screen readers.
 */
#include "servicebar/win32/ServiceBar.h"

#include "servicebar/core/Content.h"
#include "servicebar/core/Looks.h"
#include "servicebar/win32/LeaveWatch.h"

#include <windowsx.h>

#include <utility>

namespace servicebar::win32 {

using namespace servicebar::core;

namespace {

// GET_X_LPARAM keeps the sign, so a point left of or above the client area comes out negative
// rather than as a large LOWORD.
Point PointFromLParam(LPARAM lParam) { return Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

}  // namespace

std::unique_ptr<ServiceBar> ServiceBar::Create(HWND parent, int x, int y, int width, int height,
                                               int controlId) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    // Double-clicks arrive as such, so the second press of one cannot pass for a new click.
    if (!RegisterWindowClass(instance, CS_DBLCLKS)) return nullptr;
    std::unique_ptr<ServiceBar> bar(new ServiceBar);
    // Without WS_VISIBLE the child starts hidden; the control id travels in the HMENU slot, as
    // child windows take it.
    if (!bar->CreateOwnWindow(instance, WS_CHILD | WS_TABSTOP, L"", x, y, width, height, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)))) {
        return nullptr;
    }
    return bar;
}

ServiceBar::~ServiceBar() { DestroyOwnWindow(); }

LRESULT ServiceBar::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Returning -1 makes the window's creation fail, so a failed OnCreate leaves no window behind.
    if (msg == WM_CREATE) return OnCreate() ? 0 : -1;
    // Every handler below dereferences m_state, which is null before WM_CREATE and after a failed
    // OnCreate.
    if (!m_state) return DefaultHandling(msg, wParam, lParam);
    // The tooltip sees every mouse message, including those HandleInput goes on to consume.
    if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) m_tooltip->Relay(msg, wParam, lParam, *m_state);
    if (HandleInput(msg, wParam, lParam)) return 0;
    switch (msg) {
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_SIZE:
        OnSize();
        return 0;
    case WM_ERASEBKGND:
        // Painting covers every pixel, so an erase would only add flicker.
        return 1;
    case WM_PAINT:
        OnPaint();
        return 0;
    // Without BeginPaint there is no invalid area: the whole client is painted into the DC that
    // wParam carries.
    case WM_PRINTCLIENT: {
        RECT client;
        GetClientRect(Hwnd(), &client);
        m_surface.Paint(Hwnd(), reinterpret_cast<HDC>(wParam), client, *m_state, m_settings);
        return 0;
    }
    case WM_SETCURSOR:
        // Only the bar's own client area gets its cursor; other hit-tests, or a failed lookup,
        // keep the default one.
        if (reinterpret_cast<HWND>(wParam) == Hwnd() && LOWORD(lParam) == HTCLIENT && OnSetCursor()) return TRUE;
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Keys do nothing to the bar; they only take a showing tooltip away.
        KeyPressed();
        break;
    case kItemClickMessage:
        OnItemClickMessage(wParam, lParam);
        return 0;
    case WM_GETOBJECT:
        if (const std::optional<LRESULT> served = m_readers.Serve(wParam, lParam)) return *served;
        break;
    default:
        break;
    }
    return DefaultHandling(msg, wParam, lParam);
}

bool ServiceBar::HandleInput(UINT msg, WPARAM wParam, LPARAM lParam) {
    // `p` means nothing for WM_TIMER or WM_MOUSELEAVE; only the pointer cases use it.
    const Point p = PointFromLParam(lParam);
    switch (msg) {
    case WM_MOUSEMOVE:
        OnMouseMove(p);
        return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnLeftDown(p, msg == WM_LBUTTONDBLCLK);
        return true;
    case WM_LBUTTONUP:
        Apply(m_state->Release(p));
        WatchForLeave();
        return true;
    case WM_RBUTTONDOWN:
        Apply(m_state->RightPress(p));
        return true;
    case WM_RBUTTONUP:
        // Handled here so that no WM_CONTEXTMENU follows: the bar has no menu.
        Apply(m_state->RightRelease(p));
        return true;
    case WM_MOUSELEAVE:
        Apply(m_state->Leave());
        return true;
    case WM_CAPTURECHANGED:
        // lParam names the window gaining the capture; if that is the bar itself, nothing was
        // lost.
        if (reinterpret_cast<HWND>(lParam) != Hwnd()) Apply(m_state->CaptureLost());
        return true;
    case WM_TIMER:
        // Any other timer goes on to the default handling.
        if (wParam != kSlideTimerId) return false;
        Apply(m_state->SlideTick());
        return true;
    default:
        return false;
    }
}

bool ServiceBar::OnCreate() {
    BarContent content = ServiceContent();
    // The surface and tooltip read `content` here, before it is moved into the state below.
    if (!m_surface.Prepare(m_settings, content)) return false;
    // The tooltip window itself comes with the first mouse message.
    m_tooltip = std::make_unique<Tooltip>(Hwnd(), content);

    RECT client;
    GetClientRect(Hwnd(), &client);
    const Size size{client.right, client.bottom};
    // The state is built only inside Measure's callback; if Measure returns false, creation fails
    // with m_state still null.
    const bool measured = m_surface.Measure([&](const MeasureText& measure) {
        m_state = std::make_unique<BarState>(std::move(content), m_settings, size, measure);
    });
    if (!measured) return false;
    // Readers start from the first state, so announcements report only later changes.
    m_readers.Start();
    return true;
}

void ServiceBar::OnDestroy() {
    // A slide may still be running; its ticks must not reach a window being torn down.
    KillTimer(Hwnd(), kSlideTimerId);
    m_tooltip->Destroy();
    m_readers.Disconnect();
}

void ServiceBar::OnSize() {
    RECT client;
    GetClientRect(Hwnd(), &client);
    const Size size{client.right, client.bottom};
    if (size.width == m_state->BarSize().width && size.height == m_state->BarSize().height) return;
    // If measuring fails, the state keeps its old size and nothing is repainted.
    if (!m_surface.Measure([&](const MeasureText& measure) { m_state->Resize(size, measure); })) return;
    m_surface.Resized();
    InvalidateRect(Hwnd(), nullptr, FALSE);
    m_tooltip->Sync(*m_state);
    m_readers.Announce();
}

void ServiceBar::OnPaint() {
    common::win32::PaintScope ps(Hwnd());
    m_surface.Paint(Hwnd(), ps.Dc(), ps.Area(), *m_state, m_settings);
}

bool ServiceBar::OnSetCursor() {
    POINT pt;
    // WM_SETCURSOR carries no point, so the pointer's current position is read and converted to
    // client coordinates.
    if (!GetCursorPos(&pt) || !ScreenToClient(Hwnd(), &pt)) return false;
    const PointerShape shape = PointerShapeAt(*m_state, Point{pt.x, pt.y});
    SetCursor(LoadCursorW(nullptr, shape == PointerShape::Hand ? IDC_HAND : IDC_ARROW));
    return true;
}

void ServiceBar::OnMouseMove(Point p) {
    Apply(m_state->Move(p));
    WatchForLeave();
}

void ServiceBar::OnLeftDown(Point p, bool secondClick) {
    if (GetFocus() != Hwnd()) SetFocus(Hwnd());
    // CS_DBLCLKS turns the second press of a double-click into WM_LBUTTONDBLCLK, which goes to
    // DoublePress instead of Press.
    Apply(secondClick ? m_state->DoublePress(p) : m_state->Press(p));
}

void ServiceBar::WatchForLeave() {
    // If leave tracking cannot be requested, the state is told the pointer left, so no hover stays
    // stuck.
    if (!win32::WatchForLeave(Hwnd())) Apply(m_state->Leave());
}

void ServiceBar::OnItemClickMessage(WPARAM wParam, LPARAM lParam) {
    const ItemClickHandler handler = m_onItemClick;
    // The handler may do anything, even end the program: nothing of `this` is used after it.
    if (handler) handler(static_cast<int32_t>(wParam), static_cast<int32_t>(lParam));
}

// A screen reader's default action runs through the same Apply path as the pointer's input.
void ServiceBar::DoDefaultAction(int32_t childId) { Apply(DoAccessibleDefaultAction(*m_state, childId)); }

void ServiceBar::KeyPressed() {
    // m_tooltip is null until WM_CREATE, so a key press before then does nothing.
    if (m_tooltip) m_tooltip->Dismiss();
}

}  // namespace servicebar::win32
