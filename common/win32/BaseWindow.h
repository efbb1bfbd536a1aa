#pragma once
// One window class and window procedure per C++ class. The object's `this`
// comes with WM_NCCREATE and is kept in GWLP_USERDATA; from then on every
// message goes to Derived::HandleMessage, which ends in DefWindowProcW.
//
// Derived provides:
//   static constexpr const wchar_t* kClassName;
//   LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
//   void OnWindowGone();  optional: runs after the window's last message
// and calls DestroyOwnWindow() in its destructor, while its members still
// live: destroying the window sends it messages.

#include <windows.h>

namespace common::win32 {

template <typename Derived>
class BaseWindow {
public:
    HWND Hwnd() const { return m_hwnd; }

    BaseWindow(const BaseWindow&) = delete;
    BaseWindow& operator=(const BaseWindow&) = delete;

protected:
    BaseWindow() = default;
    ~BaseWindow() = default;

    // Registers Derived's window class once per module: the arrow pointer and
    // no background brush (each window paints all of itself).
    static bool RegisterWindowClass(HINSTANCE instance, UINT classStyle) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        if (GetClassInfoExW(instance, Derived::kClassName, &wc)) return true;
        wc = WNDCLASSEXW{};
        wc.cbSize = sizeof wc;
        wc.style = classStyle;
        wc.lpfnWndProc = &BaseWindow::WindowProc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = Derived::kClassName;
        return RegisterClassExW(&wc) != 0;
    }

    // Creates the window of this object; false if it could not be created.
    bool CreateOwnWindow(HINSTANCE instance, DWORD style, const wchar_t* title, int x, int y, int width,
                         int height, HWND parent, HMENU menuOrId) {
        return CreateWindowExW(0, Derived::kClassName, title, style, x, y, width, height, parent, menuOrId,
                               instance, static_cast<Derived*>(this)) != nullptr;
    }

    void DestroyOwnWindow() {
        if (m_hwnd) DestroyWindow(m_hwnd);
    }

    LRESULT DefaultHandling(UINT msg, WPARAM wParam, LPARAM lParam) {
        return DefWindowProcW(m_hwnd, msg, wParam, lParam);
    }

    // Hidden by Derived to let go of what the window used.
    void OnWindowGone() {}

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_NCCREATE) {
            auto* created = static_cast<Derived*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
            static_cast<BaseWindow*>(created)->m_hwnd = hwnd;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
        }
        auto* self = reinterpret_cast<Derived*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
        if (msg == WM_NCDESTROY) {
            // The window's last message. The object lets go of it first, so
            // that nothing reaches the object through the window any more and
            // its destructor does not destroy the window again.
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            static_cast<BaseWindow*>(self)->m_hwnd = nullptr;
            const LRESULT result = DefWindowProcW(hwnd, msg, wParam, lParam);
            self->OnWindowGone();
            return result;
        }
        return self->HandleMessage(msg, wParam, lParam);
    }

    HWND m_hwnd = nullptr;
};

}  // namespace common::win32
