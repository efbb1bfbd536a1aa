#pragma once
// The bar's tooltip: one tooltip control made at the first mouse message,
// fed the bar's mouse messages, with one tool per header and per shown item
// label, kept in step with the layout, and taken away at any key press.

#include "common/win32/Handles.h"
#include "servicebar/core/BarState.h"
#include "servicebar/core/Content.h"
#include "servicebar/win32/WideText.h"

#include <windows.h>

#include <cstdint>
#include <vector>

namespace servicebar::win32 {

class Tooltip {
public:
    Tooltip(HWND bar, const core::BarContent& content);
    ~Tooltip() { Destroy(); }
    Tooltip(const Tooltip&) = delete;
    Tooltip& operator=(const Tooltip&) = delete;

    // Hands a mouse message of the bar on to the tooltip, which shows and
    // hides its tips from these alone.
    void Relay(UINT msg, WPARAM wParam, LPARAM lParam, const core::BarState& state);
    // Moves the tools to where the headers and labels lie now.
    void Sync(const core::BarState& state);
    // Takes a showing tip away; a key press does.
    void Dismiss();
    void Destroy();

private:
    bool Create(const core::BarState& state);
    void RemoveTools();

    HWND m_bar;
    WideTexts m_tips;
    common::win32::Unique<HWND> m_tooltip;
    bool m_tried = false;
    std::vector<UINT_PTR> m_toolIds;

    // What the registered tools were laid out for; they follow every change of it.
    struct LayoutKey {
        int32_t folder = -1;
        int32_t first = -1;
        bool sliding = false;
        int width = -1;
        int height = -1;
        bool operator==(const LayoutKey& o) const {
            return folder == o.folder && first == o.first && sliding == o.sliding && width == o.width &&
                   height == o.height;
        }
    };
    LayoutKey m_toolsKey;
};

}  // namespace servicebar::win32
