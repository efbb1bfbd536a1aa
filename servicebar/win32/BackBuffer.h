#pragma once
// The off-screen picture the bar paints into before one copy to the screen.

#include "common/win32/Handles.h"

#include <windows.h>

namespace servicebar::win32 {

// It can keep one font selected for its whole life (which must be shorter
// than the font's), so that painting need not select that font each time.
class BackBuffer {
public:
    BackBuffer(HDC compatibleWith, int width, int height, HFONT keptFont = nullptr)
        : m_dc(CreateCompatibleDC(compatibleWith)),
          m_bitmap(m_dc ? CreateCompatibleBitmap(compatibleWith, width, height) : nullptr),
          m_selection(m_dc.Get(), m_bitmap.Get()),
          m_font(m_dc.Get(), keptFont),
          m_width(width),
          m_height(height) {}
    BackBuffer(const BackBuffer&) = delete;
    BackBuffer& operator=(const BackBuffer&) = delete;

    bool IsValid() const { return m_dc && m_bitmap; }
    HDC Dc() const { return m_dc.Get(); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    // Declaration order matters: the font and the bitmap are deselected, then
    // the bitmap is deleted, then the DC.
    common::win32::MemoryDc m_dc;
    common::win32::Unique<HBITMAP> m_bitmap;
    common::win32::SelectedObject m_selection;
    common::win32::SelectedObject m_font;
    int m_width;
    int m_height;
};

}  // namespace servicebar::win32
