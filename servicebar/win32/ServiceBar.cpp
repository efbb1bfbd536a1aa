#include "servicebar/win32/ServiceBar.h"

#include "servicebar/core/Content.h"
#include "servicebar/core/Looks.h"
#include "servicebar/win32/RectConversion.h"

#include <windowsx.h>

#include <string_view>
#include <utility>

namespace servicebar {
namespace {

Point PointFromLParam(LPARAM lParam) { return Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

HFONT CreateBarFont(const FontDescription& font) {
    LOGFONTW lf{};
    lf.lfHeight = font.height;
    lf.lfWeight = font.weight;
    lf.lfItalic = font.italic ? TRUE : FALSE;
    lf.lfUnderline = font.underline ? TRUE : FALSE;
    lf.lfStrikeOut = font.strikeOut ? TRUE : FALSE;
    lf.lfCharSet = font.charSet;
    const size_t length = font.face.size() < LF_FACESIZE - 1 ? font.face.size() : LF_FACESIZE - 1;
    for (size_t i = 0; i < length; ++i) lf.lfFaceName[i] = static_cast<wchar_t>(font.face[i]);
    return CreateFontIndirectW(&lf);
}

}  // namespace

std::unique_ptr<ServiceBar> ServiceBar::Create(HWND parent, int x, int y, int width, int height,
                                               int controlId) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    // Double-clicks arrive as such, so the second press of one cannot pass for a new click.
    if (!RegisterWindowClass(instance, CS_DBLCLKS)) return nullptr;
    std::unique_ptr<ServiceBar> bar(new ServiceBar);
    if (!bar->CreateOwnWindow(instance, WS_CHILD | WS_TABSTOP, L"", x, y, width, height, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)))) {
        return nullptr;
    }
    return bar;
}

ServiceBar::~ServiceBar() { DestroyOwnWindow(); }

LRESULT ServiceBar::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CREATE) return OnCreate() ? 0 : -1;
    if (!m_state) return DefaultHandling(msg, wParam, lParam);
    if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) m_tooltip->Relay(msg, wParam, lParam, *m_state);

    switch (msg) {
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_SIZE:
        OnSize();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_PRINTCLIENT: {
        RECT client;
        GetClientRect(Hwnd(), &client);
        Paint(reinterpret_cast<HDC>(wParam), client);
        return 0;
    }
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(wParam) == Hwnd() && LOWORD(lParam) == HTCLIENT && OnSetCursor()) return TRUE;
        break;
    case WM_MOUSEMOVE:
        OnMouseMove(PointFromLParam(lParam));
        return 0;
    case WM_MOUSELEAVE:
        Apply(m_state->Leave());
        return 0;
    case WM_LBUTTONDOWN:
        OnLeftDown(PointFromLParam(lParam), false);
        return 0;
    case WM_LBUTTONDBLCLK:
        OnLeftDown(PointFromLParam(lParam), true);
        return 0;
    case WM_LBUTTONUP:
        Apply(m_state->Release(PointFromLParam(lParam)));
        WatchForLeave();
        return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != Hwnd()) Apply(m_state->CaptureLost());
        return 0;
    case WM_RBUTTONDOWN:
        Apply(m_state->RightPress(PointFromLParam(lParam)));
        return 0;
    case WM_RBUTTONUP:
        // Handled here so that no WM_CONTEXTMENU follows: the bar has no menu.
        Apply(m_state->RightRelease(PointFromLParam(lParam)));
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Keys do nothing to the bar; they only take a showing tooltip away.
        KeyPressed();
        break;
    case WM_TIMER:
        if (wParam == kSlideTimerId) {
            Apply(m_state->SlideTick());
            return 0;
        }
        break;
    case kItemClickMessage:
        OnItemClickMessage(wParam, lParam);
        return 0;
    case WM_GETOBJECT:
        return OnGetObject(wParam, lParam);
    default:
        break;
    }
    return DefaultHandling(msg, wParam, lParam);
}

MeasureText ServiceBar::MakeMeasurer(HDC dc) const {
    return [dc](std::u16string_view text, int wrapWidth) {
        const WideText wide(text);
        RECT rc{0, 0, wrapWidth, 0};
        DrawTextW(dc, wide.Get(), wide.Length(), &rc, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        return Size{rc.right - rc.left, rc.bottom - rc.top};
    };
}

bool ServiceBar::OnCreate() {
    m_folderFont.Reset(CreateBarFont(m_settings.folderFont));
    m_itemFont.Reset(CreateBarFont(m_settings.itemFont));
    if (!m_folderFont || !m_itemFont) return false;

    BarContent content = ServiceContent();
    m_labels = WideTextsOf(content, &BarFolder::label, &BarItem::label);
    // The tooltip window itself comes with the first mouse message.
    m_tooltip = std::make_unique<Tooltip>(Hwnd(), content);

    RECT client;
    GetClientRect(Hwnd(), &client);
    {
        win32::MemoryDc dc(CreateCompatibleDC(nullptr));
        if (!dc) return false;
        // Labels are measured in the font they are drawn in.
        win32::SelectedObject font(dc.Get(), m_itemFont.Get());
        m_state = std::make_unique<BarState>(std::move(content), m_settings, Size{client.right, client.bottom},
                                             MakeMeasurer(dc.Get()));
    }

    m_announced = AccessibleChildren(*m_state);
    return true;
}

void ServiceBar::OnDestroy() {
    // A slide may still be running; its ticks must not reach a window being torn down.
    KillTimer(Hwnd(), kSlideTimerId);
    m_tooltip->Destroy();
    // Screen readers may hold the object longer than the window lives.
    m_destroyed = true;
    if (m_accessible) m_accessible->Disconnect();
    m_accessible.Reset();
}

void ServiceBar::OnSize() {
    RECT client;
    GetClientRect(Hwnd(), &client);
    const Size size{client.right, client.bottom};
    if (size.width == m_state->BarSize().width && size.height == m_state->BarSize().height) return;
    win32::MemoryDc dc(CreateCompatibleDC(nullptr));
    if (!dc) return;
    win32::SelectedObject font(dc.Get(), m_itemFont.Get());
    m_state->Resize(size, MakeMeasurer(dc.Get()));
    m_backBuffer.reset();
    InvalidateRect(Hwnd(), nullptr, FALSE);
    m_tooltip->Sync(*m_state);
    Announce();
}

void ServiceBar::OnPaint() {
    win32::PaintScope ps(Hwnd());
    Paint(ps.Dc(), ps.Area());
}

void ServiceBar::Paint(HDC target, const RECT& area) {
    RECT client;
    GetClientRect(Hwnd(), &client);
    if (client.right <= 0 || client.bottom <= 0) return;

    PaintResources res;
    res.folderFont = m_folderFont.Get();
    res.itemFont = m_itemFont.Get();
    res.labels = &m_labels;
    res.colours = &m_settings.colours;
    res.flatBorder = m_settings.flatBorder;
    res.headerArt = &m_headerArt;

    if (!m_backBuffer || m_backBuffer->Width() != client.right || m_backBuffer->Height() != client.bottom) {
        win32::WindowDc screen(Hwnd());
        // The folder font stays in the buffer: the headers are drawn in it at every paint.
        m_backBuffer = std::make_unique<BackBuffer>(screen.Get(), client.right, client.bottom, m_folderFont.Get());
    }
    if (!m_backBuffer->IsValid()) {
        // Without memory for the buffer, drawing straight to the target still shows the bar.
        m_backBuffer.reset();
        PaintBar(target, *m_state, res);
        return;
    }
    PaintBar(m_backBuffer->Dc(), *m_state, res);
    BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, m_backBuffer->Dc(),
           area.left, area.top, SRCCOPY);
}

bool ServiceBar::OnSetCursor() {
    POINT pt;
    if (!GetCursorPos(&pt) || !ScreenToClient(Hwnd(), &pt)) return false;
    const PointerShape shape = PointerShapeAt(*m_state, Point{pt.x, pt.y});
    SetCursor(LoadCursorW(nullptr, shape == PointerShape::Hand ? IDC_HAND : IDC_ARROW));
    return true;
}

void ServiceBar::OnMouseMove(Point p) {
    Apply(m_state->Move(p));
    WatchForLeave();
}

namespace {
bool LeaveWatched(HWND hwnd) {
    TRACKMOUSEEVENT query{sizeof query, TME_QUERY, nullptr, 0};
    return TrackMouseEvent(&query) && (query.dwFlags & TME_LEAVE) && query.hwndTrack == hwnd;
}
}  // namespace

void ServiceBar::WatchForLeave() {
    // Asked each time rather than remembered: the watch is the thread's, not
    // the window's, and can end without a word to the bar.
    if (LeaveWatched(Hwnd())) return;
    TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, Hwnd(), 0};
    TrackMouseEvent(&tme);
    if (LeaveWatched(Hwnd()) || GetCapture() == Hwnd()) return;
    // The pointer has already moved on from the bar since this message was
    // sent: Windows then posts the leave at once, Wine starts no watch and
    // says nothing, and the last highlight would stay for good.
    Apply(m_state->Leave());
}

void ServiceBar::OnLeftDown(Point p, bool secondClick) {
    if (GetFocus() != Hwnd()) SetFocus(Hwnd());
    Apply(secondClick ? m_state->DoublePress(p) : m_state->Press(p));
}

void ServiceBar::OnItemClickMessage(WPARAM wParam, LPARAM lParam) {
    const ItemClickHandler handler = m_onItemClick;
    // The handler may do anything, even end the program: nothing of `this` is used after it.
    if (handler) handler(static_cast<int32_t>(wParam), static_cast<int32_t>(lParam));
}

void ServiceBar::Apply(const Reaction& reaction) {
    if (reaction.repaintAll) {
        InvalidateRect(Hwnd(), nullptr, FALSE);
    } else {
        for (const Rect& r : reaction.repaint) {
            const RECT rc = ToRECT(r);
            InvalidateRect(Hwnd(), &rc, FALSE);
        }
    }

    switch (reaction.slideTimer) {
    case TimerRequest::Start:
        SetTimer(Hwnd(), kSlideTimerId, kSlidePauseMs, nullptr);
        break;
    case TimerRequest::Stop:
        KillTimer(Hwnd(), kSlideTimerId);
        break;
    case TimerRequest::Keep:
        break;
    }

    for (const BarEvent& event : reaction.events) {
        // The click reaches its handler through the event loop, never from inside mouse handling.
        if (event.kind == BarEventKind::ItemClicked) {
            PostMessageW(Hwnd(), kItemClickMessage, static_cast<WPARAM>(event.folder),
                         static_cast<LPARAM>(event.item));
        }
    }

    m_tooltip->Sync(*m_state);
    // The state has changed by now, so a reader that asks on hearing of the
    // change learns the new state.
    Announce();

    // Last, because giving the capture up sends WM_CAPTURECHANGED straight back here.
    switch (reaction.capture) {
    case CaptureRequest::Take:
        SetCapture(Hwnd());
        break;
    case CaptureRequest::Release:
        if (GetCapture() == Hwnd()) ReleaseCapture();
        break;
    case CaptureRequest::Keep:
        break;
    }
}

void ServiceBar::DoDefaultAction(int32_t childId) { Apply(DoAccessibleDefaultAction(*m_state, childId)); }

void ServiceBar::KeyPressed() {
    if (m_tooltip) m_tooltip->Dismiss();
}

LRESULT ServiceBar::OnGetObject(WPARAM wParam, LPARAM lParam) {
    // Only the client area is the bar's own; the window object, caret and
    // the rest stay the system's. The id arrives as a 32-bit value, sign
    // extended or not depending on the sender.
    if (static_cast<LONG>(static_cast<DWORD>(lParam)) != OBJID_CLIENT || m_destroyed)
        return DefaultHandling(WM_GETOBJECT, wParam, lParam);
    if (!m_accessible) m_accessible = win32::ComRef<AccessibleObject>(AccessibleObject::Create(*this));
    if (!m_accessible) return DefaultHandling(WM_GETOBJECT, wParam, lParam);
    return LresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(m_accessible.Get()));
}

void ServiceBar::Announce() {
    std::vector<AccessibleChild> now = AccessibleChildren(*m_state);
    for (const Announcement& a : AnnouncementsBetween(m_announced, now)) {
        DWORD event = EVENT_OBJECT_STATECHANGE;
        if (a.kind == AnnouncementKind::Reorder) event = EVENT_OBJECT_REORDER;
        if (a.kind == AnnouncementKind::Selection) event = EVENT_OBJECT_SELECTION;
        NotifyWinEvent(event, Hwnd(), OBJID_CLIENT, a.childId);
    }
    m_announced = std::move(now);
}

}  // namespace servicebar
