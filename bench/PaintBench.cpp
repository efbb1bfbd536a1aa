/*
 * Times two ways of painting the bar's picture into an off-screen bitmap. One is the real bar
 * control asked to print its client area; the other is a floor that draws only the background fill
 * and the labels with plain GDI. A hidden parent window hosts the bar, and the Floor reads the
 * bar's own state, so both sides draw the same labels in the same places. Each side is warmed up,
 * then timed in alternating rounds, and the per-round microseconds are summarised into
 * PaintFigures.
 */
#include "bench/PaintBench.h"

#include <windows.h>

#include <vector>

#include "bench/Clock.h"
#include "launcher/win32/MainWindow.h"
#include "servicebar/win32/Painter.h"
#include "servicebar/win32/ServiceBar.h"
#include "servicebar/win32/RectConversion.h"
#include "servicebar/win32/WideText.h"
#include "support/win32/OffScreen.h"

namespace bench {
namespace {

constexpr wchar_t kParentClass[] = L"VelmoraBenchParent";
// 50 warm-up repaints per side are discarded. Then 21 rounds of 200 repaints give 4200 timed
// repaints a side.
constexpr int kWarmUp = 50;
constexpr int kRounds = 21;
constexpr int kPerRound = 200;

// Destroys the window it holds when it goes out of scope, so early returns in MeasurePaint after
// the parent is created still remove it.
class Window {
public:
    explicit Window(HWND hwnd) : m_hwnd(hwnd) {}
    ~Window() {
        if (m_hwnd) DestroyWindow(m_hwnd);
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    HWND Get() const { return m_hwnd; }

private:
    HWND m_hwnd;
};

// The floor: the bar's ground filled, then its folder labels and the open
// folder's item labels drawn where the bar draws them, in its font and colours.
class Floor {
public:
    explicit Floor(const servicebar::core::BarState& state) : m_state(state) {
        const servicebar::core::FontDescription& f = servicebar::core::ServiceSettings().folderFont;
        LOGFONTW lf{};
        lf.lfHeight = f.height;
        lf.lfWeight = f.weight;
        lf.lfCharSet = f.charSet;
        // Copies the face name one unit at a time and stops one short of LF_FACESIZE, so the
        // zeroed array keeps its terminator.
        for (size_t i = 0; i < f.face.size() && i < LF_FACESIZE - 1; ++i)
            lf.lfFaceName[i] = static_cast<wchar_t>(f.face[i]);
        m_font = CreateFontIndirectW(&lf);
        m_labels = servicebar::win32::WideTextsOf(state.Content(), &servicebar::core::BarFolder::label,
                                           &servicebar::core::BarItem::label);
    }
    ~Floor() {
        if (m_font) DeleteObject(m_font);
    }
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;

    // If the font could not be created the floor is unusable, and MeasurePaint reports no paint
    // figures.
    bool IsValid() const { return m_font != nullptr; }

    void Paint(HDC dc, int width, int height) const {
        const servicebar::core::BarColours& colours = servicebar::core::ServiceSettings().colours;
        const servicebar::core::BarView& view = m_state.View();
        SelectObject(dc, GetStockObject(DC_BRUSH));
        SetDCBrushColor(dc, servicebar::win32::ToColorRef(colours.crBackGroundColor));
        // Selecting the DC brush lets SetDCBrushColor set the fill colour without creating a brush
        // object.
        PatBlt(dc, 0, 0, width, height, PATCOPY);
        SetBkMode(dc, TRANSPARENT);
        HGDIOBJ previousFont = SelectObject(dc, m_font);
        SetTextColor(dc, servicebar::win32::ToColorRef(colours.crFolderTextColor));
        for (size_t i = 0; i < view.headers.size(); ++i) {
            RECT rc = servicebar::win32::ToRECT(view.headers[i]);
            DrawTextW(dc, m_labels.folders[i].Get(), m_labels.folders[i].Length(), &rc,
                      DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        SetTextColor(dc, servicebar::win32::ToColorRef(colours.crItemTextColor));
        // Item labels come from the folder the view marks as open. Each box's item number indexes
        // into them.
        const auto& labels = m_labels.items[static_cast<size_t>(view.itemFolder)];
        for (const servicebar::core::ItemBox& box : view.items) {
            RECT rc = servicebar::win32::ToRECT(box.textRect);
            const servicebar::win32::WideText& label = labels[static_cast<size_t>(box.item)];
            DrawTextW(dc, label.Get(), label.Length(), &rc, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
        }
        SelectObject(dc, previousFont);
    }

private:
    const servicebar::core::BarState& m_state;
    HFONT m_font = nullptr;
    servicebar::win32::WideTexts m_labels;
};

template <typename Paint>
double MicrosecondsPerRepaint(Paint&& paint, int count) {
    // Flushing before starting and before stopping the clock makes batched GDI work count toward
    // this batch only. For example, 200 repaints in 30 ms give 30 × 1000 / 200 = 150 µs.
    GdiFlush();
    const double start = NowMs();
    for (int i = 0; i < count; ++i) paint();
    GdiFlush();
    return (NowMs() - start) * 1000.0 / count;
}

}  // namespace

PaintFigures MeasurePaint() {
    PaintFigures figures;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &DefWindowProcW;
    wc.hInstance = instance;
    wc.lpszClassName = kParentClass;
    // Without the class nothing can be measured, so figures.ok stays false.
    if (!RegisterClassExW(&wc)) return figures;

    constexpr int kWidth = launcher::win32::MainWindow::kBarWidth;
    constexpr int kHeight = launcher::win32::MainWindow::kBarHeight;
    // Never shown: WM_PRINTCLIENT paints a hidden control all the same.
    Window parent(CreateWindowExW(0, kParentClass, L"", WS_OVERLAPPED | WS_CAPTION, 0, 0,
                                  launcher::win32::MainWindow::kWidth, launcher::win32::MainWindow::kHeight, nullptr, nullptr,
                                  instance, nullptr));
    if (!parent.Get()) return figures;
    auto bar = servicebar::win32::ServiceBar::Create(parent.Get(), 0, 0, kWidth, kHeight, 1);
    support::win32::OffScreen target(kWidth, kHeight);
    if (!bar || !target.IsValid()) return figures;
    // The floor keeps a reference to the bar's state. Because it is declared after bar, it is
    // destroyed first.
    const Floor floor(bar->State());
    if (!floor.IsValid()) return figures;

    HDC dc = target.Dc();
    HWND barWindow = bar->Hwnd();
    // WM_PRINTCLIENT with PRF_CLIENT asks the bar to paint its client area into dc.
    auto paintBar = [&] { SendMessageW(barWindow, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT); };
    auto paintFloor = [&] { floor.Paint(dc, kWidth, kHeight); };

    // The warm-up results are discarded; only the rounds below are summarised.
    MicrosecondsPerRepaint(paintBar, kWarmUp);
    MicrosecondsPerRepaint(paintFloor, kWarmUp);
    std::vector<double> barRounds;
    std::vector<double> floorRounds;
    // Rounds alternate, so that whatever else the machine does falls on both sides alike.
    for (int round = 0; round < kRounds; ++round) {
        barRounds.push_back(MicrosecondsPerRepaint(paintBar, kPerRound));
        floorRounds.push_back(MicrosecondsPerRepaint(paintFloor, kPerRound));
    }
    figures.ok = true;
    figures.repetitions = kRounds * kPerRound;
    figures.barUs = Summarise(barRounds);
    figures.floorUs = Summarise(floorRounds);
    return figures;
}

}  // namespace bench
