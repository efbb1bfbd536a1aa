#pragma once
// Owners of the Win32 handles and COM references the program holds: each lets
// its handle go exactly once, and none can be copied.

#include <windows.h>
#include <unknwn.h>

#include <utility>

namespace common::win32 {

// How each kind of handle is let go.
inline void Free(HICON icon) { DestroyIcon(icon); }
inline void Free(HWND window) { DestroyWindow(window); }
inline void Free(HFONT font) { DeleteObject(font); }
inline void Free(HBITMAP bitmap) { DeleteObject(bitmap); }
inline void DeleteMemoryDc(HDC dc) { DeleteDC(dc); }
template <typename Interface>
void ReleaseCom(Interface* object) { object->Release(); }

// Owns one handle; `FreeHandle` lets it go, by default the Free of its type.
// Every handle type here is a pointer.
template <typename Handle, void (*FreeHandle)(Handle) = static_cast<void (*)(Handle)>(&Free)>
class Unique {
public:
    Unique() = default;
    // Takes over a handle (or a reference) the caller already holds.
    explicit Unique(Handle handle) : m_handle(handle) {}
    ~Unique() { Reset(); }
    Unique(Unique&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    Unique& operator=(Unique&& other) noexcept {
        if (this != &other) Reset(std::exchange(other.m_handle, nullptr));
        return *this;
    }
    Unique(const Unique&) = delete;
    Unique& operator=(const Unique&) = delete;

    Handle Get() const { return m_handle; }
    Handle operator->() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }
    void Reset(Handle handle = nullptr) {
        if (m_handle && m_handle != handle) FreeHandle(m_handle);
        m_handle = handle;
    }
    // For functions that hand out a new handle through an out parameter.
    Handle* Receive() {
        Reset();
        return &m_handle;
    }

private:
    Handle m_handle = nullptr;
};

// A DC of our own, from CreateCompatibleDC; one from GetDC is a WindowDc.
using MemoryDc = Unique<HDC, DeleteMemoryDc>;
// A reference to a COM object, released once.
template <typename Interface>
using ComRef = Unique<Interface*, ReleaseCom<Interface>>;

// A DC borrowed from a window with GetDC.
class WindowDc {
public:
    explicit WindowDc(HWND hwnd) : m_hwnd(hwnd), m_dc(GetDC(hwnd)) {}
    ~WindowDc() {
        if (m_dc) ReleaseDC(m_hwnd, m_dc);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;

    HDC Get() const { return m_dc; }
    explicit operator bool() const { return m_dc != nullptr; }

private:
    HWND m_hwnd;
    HDC m_dc;
};

// The DC of one WM_PAINT, from BeginPaint to EndPaint.
class PaintScope {
public:
    explicit PaintScope(HWND hwnd) : m_hwnd(hwnd), m_dc(BeginPaint(hwnd, &m_ps)) {}
    ~PaintScope() { EndPaint(m_hwnd, &m_ps); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

    HDC Dc() const { return m_dc; }
    const RECT& Area() const { return m_ps.rcPaint; }

private:
    HWND m_hwnd;
    PAINTSTRUCT m_ps{};
    HDC m_dc = nullptr;
};

// Selects an object into a DC and puts the previous one back on scope exit,
// so that nothing is deleted while still selected. A null object, or one the
// DC holds already, is not selected again: selecting a font costs as much as
// drawing a line of text.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(Select(dc, object)) {}
    ~SelectedObject() {
        if (m_previous && m_previous != HGDI_ERROR) SelectObject(m_dc, m_previous);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    static HGDIOBJ Select(HDC dc, HGDIOBJ object) {
        if (!object || GetCurrentObject(dc, GetObjectType(object)) == object) return nullptr;
        return SelectObject(dc, object);
    }

    HDC m_dc;
    HGDIOBJ m_previous;
};

}  // namespace common::win32
