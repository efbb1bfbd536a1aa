#pragma once
// The service bar control: the accordion that fills the main window.

#include "common/win32/BaseWindow.h"
#include "servicebar/core/BarState.h"
#include "servicebar/core/Settings.h"
#include "servicebar/win32/AccessibleObject.h"
#include "servicebar/win32/PaintSurface.h"
#include "servicebar/win32/ScreenReaders.h"
#include "servicebar/win32/Tooltip.h"

#include <windows.h>

#include <cstdint>
#include <memory>

namespace servicebar::win32 {

// Called once per completed item click, from the event loop, after the bar's
// own mouse handling has returned.
using ItemClickHandler = void (*)(int32_t folder, int32_t item);

class ServiceBar final : public common::win32::BaseWindow<ServiceBar>, private AccessibleHost {
public:
    // The bar's window class, for finding the bar from outside (tests, benchmarks).
    static constexpr const wchar_t* kClassName = L"VelmoraServiceBar";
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
    const core::BarState& State() const { return *m_state; }

    // A key was pressed for the bar or its window: a showing tooltip goes,
    // also for the keys the window takes before they reach the bar.
    void KeyPressed();

private:
    friend class common::win32::BaseWindow<ServiceBar>;
    ServiceBar() = default;
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    // The messages of the pointer and the slide's timer, which go to the
    // state; false for one left to the other messages' handling.
    bool HandleInput(UINT msg, WPARAM wParam, LPARAM lParam);

    // What the accessible object asks of the bar.
    HWND HostWindow() const override { return Hwnd(); }
    const core::BarState& HostState() const override { return *m_state; }
    void DoDefaultAction(int32_t childId) override;

    bool OnCreate();
    void OnDestroy();
    void OnSize();
    void OnPaint();
    bool OnSetCursor();
    void OnMouseMove(core::Point p);
    void OnLeftDown(core::Point p, bool secondClick);
    // Makes sure the bar hears of the pointer leaving it.
    void WatchForLeave();
    void OnItemClickMessage(WPARAM wParam, LPARAM lParam);

    // Carries out what the state answered to an input (ApplyReaction.cpp).
    void Apply(const core::Reaction& reaction);

    ItemClickHandler m_onItemClick = nullptr;
    core::BarSettings m_settings = core::ServiceSettings();
    std::unique_ptr<core::BarState> m_state;
    PaintSurface m_surface;
    std::unique_ptr<Tooltip> m_tooltip;
    ScreenReaders m_readers{*this};
};

}  // namespace servicebar::win32
