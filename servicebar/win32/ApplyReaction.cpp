// Carrying out a reaction of the bar's state: the Win32 calls it asks for,
// in the order they need.

#include "servicebar/win32/ServiceBar.h"

#include "servicebar/win32/RectConversion.h"

#include <vector>

namespace servicebar::win32 {

using namespace servicebar::core;

namespace {

void Invalidate(HWND bar, const Reaction& reaction) {
    if (reaction.repaintAll) {
        InvalidateRect(bar, nullptr, FALSE);
        return;
    }
    for (const Rect& r : reaction.repaint) {
        const RECT rc = ToRECT(r);
        InvalidateRect(bar, &rc, FALSE);
    }
}

void SetSlideTimer(HWND bar, TimerRequest request) {
    switch (request) {
    case TimerRequest::Start:
        SetTimer(bar, ServiceBar::kSlideTimerId, ServiceBar::kSlidePauseMs, nullptr);
        break;
    case TimerRequest::Stop:
        KillTimer(bar, ServiceBar::kSlideTimerId);
        break;
    case TimerRequest::Keep:
        break;
    }
}

void PostItemClicks(HWND bar, const std::vector<BarEvent>& events) {
    for (const BarEvent& event : events) {
        // The click reaches its handler through the event loop, never from inside mouse handling.
        if (event.kind == BarEventKind::ItemClicked) {
            PostMessageW(bar, ServiceBar::kItemClickMessage, static_cast<WPARAM>(event.folder),
                         static_cast<LPARAM>(event.item));
        }
    }
}

void SetCaptureAsAsked(HWND bar, CaptureRequest request) {
    switch (request) {
    case CaptureRequest::Take:
        SetCapture(bar);
        break;
    case CaptureRequest::Release:
        if (GetCapture() == bar) ReleaseCapture();
        break;
    case CaptureRequest::Keep:
        break;
    }
}

}  // namespace

void ServiceBar::Apply(const Reaction& reaction) {
    Invalidate(Hwnd(), reaction);
    SetSlideTimer(Hwnd(), reaction.slideTimer);
    PostItemClicks(Hwnd(), reaction.events);
    m_tooltip->Sync(*m_state);
    // The state has changed by now, so a reader that asks on hearing of the
    // change learns the new state.
    m_readers.Announce();
    // Last, because giving the capture up sends WM_CAPTURECHANGED straight back here.
    SetCaptureAsAsked(Hwnd(), reaction.capture);
}

}  // namespace servicebar::win32
