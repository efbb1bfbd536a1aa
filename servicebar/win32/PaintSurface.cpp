/*
 * Prepare makes the two fonts and converts the labels once, and Measure lends the item font to
 * layout. Paint draws the whole bar into a back buffer the size of the client area, then copies
 * only the requested area to the target. The buffer is kept between paints and is rebuilt whenever
 * its size differs from the client area.
 */
#include "servicebar/win32/PaintSurface.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace servicebar::win32 {

using namespace servicebar::core;

HFONT CreateBarFont(const FontDescription& font) {
    LOGFONTW lf{};
    lf.lfHeight = font.height;
    lf.lfWeight = font.weight;
    lf.lfItalic = font.italic ? TRUE : FALSE;
    lf.lfUnderline = font.underline ? TRUE : FALSE;
    lf.lfStrikeOut = font.strikeOut ? TRUE : FALSE;
    lf.lfCharSet = font.charSet;
    // The face name is cut to what LOGFONT holds, with room for the closing zero.
    const size_t length = font.face.size() < LF_FACESIZE - 1 ? font.face.size() : LF_FACESIZE - 1;
    std::copy_n(font.face.begin(), length, std::begin(lf.lfFaceName));
    return CreateFontIndirectW(&lf);
}

bool PaintSurface::Prepare(const BarSettings& settings, const BarContent& content) {
    m_folderFont.Reset(CreateBarFont(settings.folderFont));
    m_itemFont.Reset(CreateBarFont(settings.itemFont));
    m_labels = WideTextsOf(content, &BarFolder::label, &BarItem::label);
    return m_folderFont && m_itemFont;
}

MeasureText PaintSurface::MeasurerIn(HDC dc) {
    return [dc](std::u16string_view text, int wrapWidth) {
        const WideText wide(text);
        RECT rc{0, 0, wrapWidth, 0};
        // With DT_CALCRECT nothing is drawn: DrawText grows rc from a height of 0 to fit the text
        // wrapped at wrapWidth.
        DrawTextW(dc, wide.Get(), wide.Length(), &rc, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        return Size{rc.right - rc.left, rc.bottom - rc.top};
    };
}

void PaintSurface::Paint(HWND bar, HDC target, const RECT& area, const BarState& state,
                         const BarSettings& settings) {
    RECT client;
    GetClientRect(bar, &client);
    // A zero-size client area has nothing to paint.
    if (client.right <= 0 || client.bottom <= 0) return;

    PaintResources res;
    res.folderFont = m_folderFont.Get();
    res.itemFont = m_itemFont.Get();
    res.labels = &m_labels;
    res.colours = &settings.colours;
    res.flatBorder = settings.flatBorder;
    res.headerArt = &m_headerArt;

    if (!m_backBuffer || m_backBuffer->Width() != client.right || m_backBuffer->Height() != client.bottom) {
        common::win32::WindowDc screen(bar);
        // The folder font stays in the buffer: the headers are drawn in it at every paint.
        m_backBuffer = std::make_unique<BackBuffer>(screen.Get(), client.right, client.bottom, m_folderFont.Get());
    }
    if (!m_backBuffer->IsValid()) {
        // Without memory for the buffer, drawing straight to the target still shows the bar.
        m_backBuffer.reset();
        PaintBar(target, state, res);
        return;
    }
    // The whole bar is repainted into the buffer each time, but only `area` is copied out.
    PaintBar(m_backBuffer->Dc(), state, res);
    BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, m_backBuffer->Dc(),
           area.left, area.top, SRCCOPY);
}

}  // namespace servicebar::win32
