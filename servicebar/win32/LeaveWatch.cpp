#include "servicebar/win32/LeaveWatch.h"

namespace servicebar::win32 {

namespace {

bool LeaveWatched(HWND window) {
    TRACKMOUSEEVENT query{sizeof query, TME_QUERY, nullptr, 0};
    return TrackMouseEvent(&query) && (query.dwFlags & TME_LEAVE) && query.hwndTrack == window;
}

}  // namespace

bool WatchForLeave(HWND window) {
    // Asked each time rather than remembered: the watch is the thread's, not
    // the window's, and can end without a word to the window.
    if (LeaveWatched(window)) return true;
    TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, window, 0};
    TrackMouseEvent(&tme);
    // With the capture, the window hears of the pointer wherever it goes.
    // Otherwise no watch means that the pointer has already moved on since
    // the message that brought us here was sent: Windows then posts the
    // leave at once, Wine starts no watch and says nothing, and the last
    // highlight would stay for good.
    return LeaveWatched(window) || GetCapture() == window;
}

}  // namespace servicebar::win32
