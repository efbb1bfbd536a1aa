#pragma once
// What the bar does for screen readers: it serves its accessible object to
// those that ask (WM_GETOBJECT) and tells them of every change they can see
// (WinEvents).

#include "common/win32/Handles.h"
#include "servicebar/core/ReaderModel.h"
#include "servicebar/win32/AccessibleObject.h"

#include <windows.h>

#include <optional>
#include <vector>

namespace servicebar::win32 {

class ScreenReaders {
public:
    explicit ScreenReaders(AccessibleHost& host) : m_host(host) {}
    ScreenReaders(const ScreenReaders&) = delete;
    ScreenReaders& operator=(const ScreenReaders&) = delete;

    // From now on readers are told of changes to what the host's state shows now.
    void Start() { m_announced = AccessibleChildren(m_host.HostState()); }
    // The answer to WM_GETOBJECT, or nothing where the system's default
    // answer holds.
    std::optional<LRESULT> Serve(WPARAM wParam, LPARAM lParam);
    // Tells readers what changed since the last time.
    void Announce();
    // The bar's window is going. Readers may hold the object longer than the
    // window lives: it answers them that it is no longer connected.
    void Disconnect() {
        m_disconnected = true;
        if (m_object) m_object->Disconnect();
        m_object.Reset();
    }

private:
    AccessibleHost& m_host;
    // Made at the first request of a reader.
    common::win32::ComRef<AccessibleObject> m_object;
    bool m_disconnected = false;
    // The children as readers were last told about them.
    std::vector<core::AccessibleChild> m_announced;
};

}  // namespace servicebar::win32
