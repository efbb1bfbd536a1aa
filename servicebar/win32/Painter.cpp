/*
 * PaintBar draws a full frame in layers. First comes the ground where no header lies, then the
 * headers with their artwork and labels. Next come the shown folder's item labels with the scroll
 * arrows over them, and last the flat border over the ground's edges. Every filled rectangle goes
 * through Fill, which uses ExtTextOut's opaque fill in the DC's background colour. HeaderArt draws
 * the header artwork once per size and ground colour into one bitmap, normal look above hot, and
 * copies it from there; a header of another size is drawn directly.
 */
#include "servicebar/win32/Painter.h"

#include "common/win32/Handles.h"
#include "servicebar/core/Looks.h"
#include "servicebar/win32/RectConversion.h"

#include <algorithm>
#include <utility>

namespace servicebar::win32 {

using namespace servicebar::core;

namespace {

// The header's own artwork; header style 1 does not take these from the colour table.
constexpr COLORREF kHeaderFrame = RGB(92, 116, 148);
constexpr COLORREF kHeaderTop = RGB(252, 252, 253);
constexpr COLORREF kHeaderBottom = RGB(212, 220, 232);
constexpr COLORREF kHotBandTop = RGB(255, 214, 140);
constexpr COLORREF kHotBandBottom = RGB(244, 146, 36);
constexpr int kHotBandWidth = 2;

// ExtTextOut's opaque fill needs no brush, so painting allocates nothing.
void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    // Empty or inverted rectangles, such as Intersect may return, are skipped.
    if (right <= left || bottom <= top) return;
    const RECT rc{left, top, right, bottom};
    SetBkColor(dc, colour);
    // ETO_OPAQUE fills in the background colour whatever the background mode, so the TRANSPARENT
    // mode set for text does not affect fills.
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
}

void Fill(HDC dc, const Rect& r, COLORREF colour) { Fill(dc, r.left, r.top, r.right, r.bottom, colour); }

COLORREF Blend(COLORREF from, COLORREF to, int step, int steps) {
    if (steps <= 0) return from;
    // Each channel is interpolated in integers, and steps of 0 or less return `from`. Example for
    // red going from 252 to 212 over 20 steps: step 7 gives 252 + (212 - 252) * 7 / 20 = 252 - 14
    // = 238.
    auto mix = [step, steps](int a, int b) { return a + (b - a) * step / steps; };
    return RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
               mix(GetBValue(from), GetBValue(to)));
}

// The header's frame and gradient, without its label.
void DrawHeaderArtwork(HDC dc, const Rect& r, bool hot, COLORREF ground) {
    // The corner pixels outside the rounded frame keep the bar's ground colour.
    Fill(dc, r, ground);
    // Below 6 pixels in either direction the rounded frame does not fit, so only the ground is
    // drawn.
    if (r.Width() < 6 || r.Height() < 6) return;
    const int l = r.left;
    const int t = r.top;
    const int rt = r.right;
    const int b = r.bottom;

    // The gradient fills the rows between the top and bottom frame lines. The first and last of
    // those rows are inset one pixel further, which, together with the frame's corner pixels,
    // rounds the corners. Example: a 23-pixel header gives rows = 21, so the gradient runs over
    // rows 0 to 20 and Blend gets steps = 20.
    const int rows = b - t - 2;
    for (int y = t + 1; y < b - 1; ++y) {
        const int row = y - (t + 1);
        const bool cornerRow = y == t + 1 || y == b - 2;
        const int left = cornerRow ? l + 2 : l + 1;
        const int right = cornerRow ? rt - 2 : rt - 1;
        const COLORREF light = Blend(kHeaderTop, kHeaderBottom, row, rows - 1);
        if (!hot) {
            Fill(dc, left, y, right, y + 1, light);
            continue;
        }
        // In the hot look the whole row first takes the band gradient. Its inner part is then
        // refilled with the normal gradient, leaving a band kHotBandWidth pixels wide inside the
        // frame on every side.
        Fill(dc, left, y, right, y + 1, Blend(kHotBandTop, kHotBandBottom, row, rows - 1));
        if (y >= t + 1 + kHotBandWidth && y < b - 1 - kHotBandWidth)
            Fill(dc, l + 1 + kHotBandWidth, y, rt - 1 - kHotBandWidth, y + 1, light);
    }

    // The frame's straight edges stop two pixels short of each corner, and the four single pixels
    // below fill in the diagonals.
    Fill(dc, l + 2, t, rt - 2, t + 1, kHeaderFrame);
    Fill(dc, l + 2, b - 1, rt - 2, b, kHeaderFrame);
    Fill(dc, l, t + 2, l + 1, b - 2, kHeaderFrame);
    Fill(dc, rt - 1, t + 2, rt, b - 2, kHeaderFrame);
    Fill(dc, l + 1, t + 1, l + 2, t + 2, kHeaderFrame);
    Fill(dc, rt - 2, t + 1, rt - 1, t + 2, kHeaderFrame);
    Fill(dc, l + 1, b - 2, l + 2, b - 1, kHeaderFrame);
    Fill(dc, rt - 2, b - 2, rt - 1, b - 1, kHeaderFrame);
}

void DrawHeader(HDC dc, const Rect& r, const WideText& label, HeaderLook look, COLORREF ground,
                COLORREF textColour, const HeaderArt* art) {
    const bool hot = look != HeaderLook::Normal;
    // Cached artwork is copied when it fits this header's size; otherwise the artwork is drawn row
    // by row.
    if (!art || !art->Draw(dc, r, hot)) DrawHeaderArtwork(dc, r, hot, ground);
    RECT rc = ToRECT(r);
    // The label is centred on one line over the artwork.
    SetTextColor(dc, textColour);
    DrawTextW(dc, label.Get(), label.Length(), &rc,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// Only the part inside `clip` is drawn: the arrows belong to the item area.
void DrawArrow(HDC dc, const Rect& r, bool up, bool pressed, COLORREF ground, COLORREF ink, const Rect& clip) {
    auto fill = [&](int left, int top, int right, int bottom, COLORREF colour) {
        Fill(dc, Intersect(Rect{left, top, right, bottom}, clip), colour);
    };
    // First the whole box, then its one-pixel outline, with every piece clipped to the item area.
    fill(r.left, r.top, r.right, r.bottom, pressed ? ink : ground);
    fill(r.left, r.top, r.right, r.top + 1, ink);
    fill(r.left, r.bottom - 1, r.right, r.bottom, ink);
    fill(r.left, r.top, r.left + 1, r.bottom, ink);
    fill(r.right - 1, r.top, r.right, r.bottom, ink);
    const COLORREF mark = pressed ? ground : ink;
    const int centre = r.left + r.Width() / 2;
    const int rows = 4;
    const int top = r.top + (r.Height() - rows) / 2;
    // The mark is a four-row triangle, where row i spans 2 * half + 1 pixels around the centre.
    // For an up arrow half runs from 0 to 3, giving widths 1, 3, 5 and 7, so the point is at the
    // top; a down arrow runs the other way.
    for (int i = 0; i < rows; ++i) {
        const int half = up ? i : rows - 1 - i;
        fill(centre - half - 1, top + i, centre + half, top + i + 1, mark);
    }
}

}  // namespace

bool HeaderArt::Prepare(HDC compatibleWith, Size size, COLORREF ground) {
    // The cached bitmap is kept while size and ground match, and any change redraws both looks.
    if (m_buffer && m_size.width == size.width && m_size.height == size.height && m_ground == ground) return true;
    m_buffer.reset();
    if (size.width <= 0 || size.height <= 0) return false;
    // One bitmap twice the header's height holds the normal look in its top half and the hot look
    // below it.
    auto buffer = std::make_unique<BackBuffer>(compatibleWith, size.width, 2 * size.height);
    if (!buffer->IsValid()) return false;
    DrawHeaderArtwork(buffer->Dc(), Rect{0, 0, size.width, size.height}, false, ground);
    DrawHeaderArtwork(buffer->Dc(), Rect{0, size.height, size.width, 2 * size.height}, true, ground);
    m_buffer = std::move(buffer);
    m_size = size;
    m_ground = ground;
    return true;
}

bool HeaderArt::Draw(HDC dc, const Rect& r, bool hot) const {
    // Only a header of exactly the cached size is copied. False tells the caller to draw the
    // artwork itself.
    if (!m_buffer || r.Width() != m_size.width || r.Height() != m_size.height) return false;
    return BitBlt(dc, r.left, r.top, r.Width(), r.Height(), m_buffer->Dc(), 0, hot ? m_size.height : 0, SRCCOPY) !=
           FALSE;
}

COLORREF ToColorRef(Colour colour) { return RGB(colour.red, colour.green, colour.blue); }

namespace {

// Each pixel once: the ground only where no header lies (headers start at the
// top and the gaps run between and below them); the headers cover the rest.
void PaintGround(HDC dc, const BarView& view, Size size, COLORREF ground) {
    if (view.headers.empty()) {
        Fill(dc, 0, 0, size.width, size.height, ground);
        return;
    }
    // First the strip above the first header, then each gap. Header rectangles are not filled
    // here, because their artwork fills them completely, corners included.
    Fill(dc, 0, 0, size.width, view.headers.front().top, ground);
    for (const Rect& gap : view.gaps) Fill(dc, gap, ground);
}

void PaintHeaders(HDC dc, const BarState& state, const PaintResources& res, COLORREF ground) {
    const BarView& view = state.View();
    const HeaderArt* art = nullptr;
    // The artwork is sized from the first header; headers of any other size fall back to direct
    // drawing in DrawHeader.
    if (res.headerArt && !view.headers.empty()) {
        const Rect& first = view.headers.front();
        if (res.headerArt->Prepare(dc, Size{first.Width(), first.Height()}, ground)) art = res.headerArt;
    }
    common::win32::SelectedObject folderFont(dc, res.folderFont);
    for (size_t i = 0; i < view.headers.size(); ++i) {
        // A header's index is its folder number, and the folder labels are indexed the same way.
        const int32_t folder = static_cast<int32_t>(i);
        DrawHeader(dc, view.headers[i], res.labels->folders[i], state.LookOfHeader(folder), ground,
                   ToColorRef(HeaderTextColour(state, *res.colours, folder)), art);
    }
}

// The labels of the folder shown and, over them, its scroll arrows.
void PaintItems(HDC dc, const BarState& state, const PaintResources& res, COLORREF ground, COLORREF border) {
    const BarView& view = state.View();
    // When no folder is shown, or the item area is empty, that area keeps the ground painted
    // earlier.
    if (view.itemFolder < 0 || view.itemArea.IsEmpty()) return;
    common::win32::SelectedObject itemFont(dc, res.itemFont);
    const std::vector<WideText>& labels = res.labels->items[static_cast<size_t>(view.itemFolder)];
    for (const ItemBox& box : view.items) {
        // The boxes are taken top to bottom: the first one that starts at or below the item area's
        // bottom ends the loop.
        if (box.textRect.top >= view.itemArea.bottom) break;
        const WideText& label = labels[static_cast<size_t>(box.item)];
        // DrawText clips to its rectangle: a label that runs past the item
        // area is cut off there, without a clipping region to set and undo.
        RECT rc = ToRECT(box.textRect);
        rc.bottom = std::min(rc.bottom, static_cast<LONG>(view.itemArea.bottom));
        SetTextColor(dc, ToColorRef(ItemTextColour(state, *res.colours, box.item)));
        DrawTextW(dc, label.Get(), label.Length(), &rc, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    }
    // The arrows are drawn after the labels, so they cover any label beneath them.
    if (view.upArrow)
        DrawArrow(dc, view.upArrowRect, true, state.ArrowPressed(ElementKind::ScrollUp), ground, border,
                  view.itemArea);
    if (view.downArrow)
        DrawArrow(dc, view.downArrowRect, false, state.ArrowPressed(ElementKind::ScrollDown), ground, border,
                  view.itemArea);
}

// The flat border: a line down each side of the ground, and along its bottom at the bar's bottom.
void PaintBorder(HDC dc, const BarView& view, Size size, COLORREF border) {
    for (const Rect& gap : view.gaps) {
        // Each gap gets a one-pixel line on its left and right edges; only a gap that reaches the
        // bar's bottom also gets a bottom line.
        Fill(dc, gap.left, gap.top, gap.left + 1, gap.bottom, border);
        Fill(dc, gap.right - 1, gap.top, gap.right, gap.bottom, border);
        if (gap.bottom == size.height) Fill(dc, gap.left, gap.bottom - 1, gap.right, gap.bottom, border);
    }
}

}  // namespace

void PaintBar(HDC dc, const BarState& state, const PaintResources& res) {
    const COLORREF ground = ToColorRef(res.colours->crBackGroundColor);
    const COLORREF border = ToColorRef(res.colours->crDkShadowBorder);
    PaintGround(dc, state.View(), state.BarSize(), ground);
    // Set after the ground and before any text, so labels are drawn without filling behind them;
    // Fill is unaffected by it.
    SetBkMode(dc, TRANSPARENT);
    PaintHeaders(dc, state, res, ground);
    PaintItems(dc, state, res, ground, border);
    // The border comes last, so it lies over the edges of the ground.
    if (res.flatBorder) PaintBorder(dc, state.View(), state.BarSize(), border);
}

}  // namespace servicebar::win32
