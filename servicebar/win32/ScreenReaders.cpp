#include "servicebar/win32/ScreenReaders.h"

#include <utility>

namespace servicebar::win32 {

using namespace servicebar::core;

std::optional<LRESULT> ScreenReaders::Serve(WPARAM wParam, LPARAM lParam) {
    // Only the client area is the bar's own; the window object, caret and
    // the rest stay the system's. The id arrives as a 32-bit value, sign
    // extended or not depending on the sender.
    if (static_cast<LONG>(static_cast<DWORD>(lParam)) != OBJID_CLIENT || m_disconnected) return std::nullopt;
    if (!m_object) m_object = common::win32::ComRef<AccessibleObject>(AccessibleObject::Create(m_host));
    if (!m_object) return std::nullopt;
    return LresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(m_object.Get()));
}

void ScreenReaders::Announce() {
    std::vector<AccessibleChild> now = AccessibleChildren(m_host.HostState());
    for (const Announcement& a : AnnouncementsBetween(m_announced, now)) {
        DWORD event = EVENT_OBJECT_STATECHANGE;
        if (a.kind == AnnouncementKind::Reorder) event = EVENT_OBJECT_REORDER;
        if (a.kind == AnnouncementKind::Selection) event = EVENT_OBJECT_SELECTION;
        NotifyWinEvent(event, m_host.HostWindow(), OBJID_CLIENT, a.childId);
    }
    m_announced = std::move(now);
}

}  // namespace servicebar::win32
