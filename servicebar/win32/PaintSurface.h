#pragma once
// What the bar paints with and into: its two fonts, its labels as the W
// calls take them, the headers' artwork and the back buffer each frame is
// drawn in before one copy to the screen.

#include "common/win32/Handles.h"
#include "servicebar/core/BarState.h"
#include "servicebar/core/Content.h"
#include "servicebar/core/Layout.h"
#include "servicebar/core/Settings.h"
#include "servicebar/win32/BackBuffer.h"
#include "servicebar/win32/Painter.h"
#include "servicebar/win32/WideText.h"

#include <windows.h>

#include <memory>

namespace servicebar::win32 {

// A font as the settings describe it; nullptr if it cannot be made.
HFONT CreateBarFont(const core::FontDescription& font);

class PaintSurface {
public:
    PaintSurface() = default;
    PaintSurface(const PaintSurface&) = delete;
    PaintSurface& operator=(const PaintSurface&) = delete;

    // Makes the fonts and takes the labels; false if a font cannot be made.
    bool Prepare(const core::BarSettings& settings, const core::BarContent& content);

    // Calls `use` with a measurer of labels in the item font, which they are
    // drawn in; false, without the call, if there is no DC to measure in.
    template <typename Use>
    bool Measure(Use&& use) const {
        common::win32::MemoryDc dc(CreateCompatibleDC(nullptr));
        if (!dc) return false;
        common::win32::SelectedObject font(dc.Get(), m_itemFont.Get());
        use(MeasurerIn(dc.Get()));
        return true;
    }

    // The bar's size changed: the back buffer of the old size goes.
    void Resized() { m_backBuffer.reset(); }

    // Paints `area` of the bar's window into `target`.
    void Paint(HWND bar, HDC target, const RECT& area, const core::BarState& state, const core::BarSettings& settings);

private:
    static core::MeasureText MeasurerIn(HDC dc);

    common::win32::Unique<HFONT> m_folderFont;
    common::win32::Unique<HFONT> m_itemFont;
    WideTexts m_labels;
    HeaderArt m_headerArt;
    std::unique_ptr<BackBuffer> m_backBuffer;
};

}  // namespace servicebar::win32
