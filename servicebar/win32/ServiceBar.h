#pragma once
// The service bar control: the accordion that fills the main window.

#include "common/win32/BaseWindow.h"
#include "common/win32/Handles.h"
#include "servicebar/core/BarState.h"
#include "servicebar/core/ReaderModel.h"
#include "servicebar/core/Settings.h"
#include "servicebar/win32/AccessibleObject.h"
#include "servicebar/win32/BackBuffer.h"
#include "servicebar/win32/Painter.h"
#include "servicebar/win32/Tooltip.h"
#include "servicebar/win32/WideText.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace servicebar {

// Called once per completed item click, from the event loop, after the bar's
// own mouse handling has returned.
using ItemClickHandler = void (*)(int32_t folder, int32_t item);

class ServiceBar final : public win32::BaseWindow<ServiceBar>, private AccessibleHost {
public:
    // The bar's window class, for finding the bar from outside (tests, benchmarks).
    static constexpr wchar_t kClassName[] = L"VelmoraServiceBar";
    // Posted by the bar to itself for each completed item click: wParam is the
    // folder index, lParam the item index. Dispatching it calls the bound handler.
    static constexpr UINT kItemClickMessage = WM_USER + 1;
    static constexpr UINT_PTR kSlideTimerId = 1;
    // The pause after each slide step.
    static constexpr UINT kSlidePauseMs = 20;

    // Creates the bar as a hidden child of `parent` that takes the focus with
    // Tab. Returns nullptr if the window cannot be created.
    static std::unique_ptr<ServiceBar> Create(HWND parent, int x, int y, int width, int height,
                                              int controlId);
    ~ServiceBar();

    void BindItemClick(ItemClickHandler handler) { m_onItemClick = handler; }

    // The bar's logical state, for tests that want to check what they see.
    const BarState& State() const { return *m_state; }

    // A key was pressed for the bar or its window: a showing tooltip goes,
    // also for the keys the window takes before they reach the bar.
    void KeyPressed();

private:
    friend class win32::BaseWindow<ServiceBar>;
    ServiceBar() = default;
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);

    // What the accessible object asks of the bar.
    HWND HostWindow() const override { return Hwnd(); }
    const BarState& HostState() const override { return *m_state; }
    void DoDefaultAction(int32_t childId) override;

    bool OnCreate();
    void OnDestroy();
    void OnSize();
    void OnPaint();
    void Paint(HDC target, const RECT& area);
    bool OnSetCursor();
    void OnMouseMove(Point p);
    void OnLeftDown(Point p, bool secondClick);
    // Makes sure the bar hears of the pointer leaving it.
    void WatchForLeave();
    void OnItemClickMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);
    void Announce();

    MeasureText MakeMeasurer(HDC dc) const;
    void Apply(const Reaction& reaction);

    ItemClickHandler m_onItemClick = nullptr;
    BarSettings m_settings = ServiceSettings();
    std::unique_ptr<BarState> m_state;

    win32::Unique<HFONT> m_folderFont;
    win32::Unique<HFONT> m_itemFont;
    WideTexts m_labels;
    std::unique_ptr<BackBuffer> m_backBuffer;
    HeaderArt m_headerArt;
    std::unique_ptr<Tooltip> m_tooltip;

    // Made at the first request of a screen reader; cut loose when the window goes.
    win32::ComRef<AccessibleObject> m_accessible;
    bool m_destroyed = false;
    // The children as assistive technology was last told about them.
    std::vector<AccessibleChild> m_announced;
};

}  // namespace servicebar
