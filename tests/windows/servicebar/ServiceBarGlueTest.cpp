// Drives the real ServiceBar window in-process under Wine: messages in,
// handler calls and rendered pixels out.
#include "servicebar/win32/ServiceBar.h"

#include "common/win32/Handles.h"
#include "tests/windows/harness/GdiObjects.h"
#include "tests/windows/harness/Harness.h"

#include <commctrl.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Call { int32_t folder; int32_t item; };
std::vector<Call> g_calls;
int g_contextMenus = 0;
void Record(int32_t folder, int32_t item) { g_calls.push_back({folder, item}); }

LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CONTEXTMENU) ++g_contextMenus;
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

void PumpPending() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Hands on this thread's messages, the slide's timer among them, until
// `done` or the timeout.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    for (;;) {
        PumpPending();
        if (done()) return true;
        if (GetTickCount64() >= end) return false;
        Sleep(5);
    }
}

// Hands on this thread's messages one at a time until `done` or the
// timeout: nothing after the message that made it true is taken.
bool PumpEachUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    for (;;) {
        MSG msg;
        if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        } else {
            Sleep(1);
        }
        if (done()) return true;
        if (GetTickCount64() >= end) return false;
    }
}

// Lets the slide's timer run for `ms`, handing on what comes.
void Pump(DWORD ms) {
    PumpUntil([] { return false; }, ms);
}

// The slide's timer step; a slide is twelve of them.
constexpr DWORD kSlideStepMs = 20;

struct Rgb { int r, g, b; };

class Picture {
public:
    explicit Picture(HWND bar) {
        RECT rc; GetClientRect(bar, &rc);
        m_w = rc.right; m_h = rc.bottom;
        harness::OffScreen picture(m_w, m_h);
        SendMessageW(bar, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(picture.Dc()), PRF_CLIENT);
        GdiFlush();
        const auto* p = reinterpret_cast<const uint8_t*>(picture.Pixels());
        if (p) m_px.assign(p, p + static_cast<size_t>(m_w) * m_h * 4);
    }
    Rgb At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * m_w + x) * 4;
        return {m_px[i + 2], m_px[i + 1], m_px[i]};
    }
    int Count(Rgb c, RECT r) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const Rgb p = At(x, y);
                n += p.r == c.r && p.g == c.g && p.b == c.b;
            }
        return n;
    }
    int Count(Rgb c) const { return Count(c, RECT{0, 0, m_w, m_h}); }

private:
    int m_w = 0, m_h = 0;
    std::vector<uint8_t> m_px;
};

bool Is(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
constexpr Rgb kGrey{128, 128, 128}, kWhite{255, 255, 255}, kBlue{0, 0, 255}, kYellow{255, 255, 0}, kBorder{0, 60, 115};

class Glue : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        g_contextMenus = 0;
        // A test before may have left the real pointer over the bar's place,
        // and Wine would then hand the new bar mouse messages of its own, late
        // under load (as windows appear and go under the pointer), in the
        // middle of the messages the test sends.
        ParkPointer();
        WNDCLASSW wc{};
        wc.lpfnWndProc = ParentProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"GlueParent";
        RegisterClassW(&wc);
        m_parent = CreateWindowExW(0, L"GlueParent", L"p", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN,
                                   0, 0, 400, 600, nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_TRUE(m_parent);
        m_bar = servicebar::win32::ServiceBar::Create(m_parent, 0, 0, 300, 485, 1);
        ASSERT_TRUE(m_bar);
        m_bar->BindItemClick(&Record);
        ShowWindow(m_bar->Hwnd(), SW_SHOWNA);
        PumpPending();
    }
    void TearDown() override {
        if (m_parent) DestroyWindow(m_parent);
        m_bar.reset();
        PumpPending();
    }
    // The real pointer where none of the test's windows are.
    static void ParkPointer() {
        harness::MoveMouse(GetSystemMetrics(SM_CXSCREEN) - 8, GetSystemMetrics(SM_CYSCREEN) - 8);
    }
    LPARAM At(POINT p) const { return MAKELPARAM(p.x, p.y); }
    void Send(UINT msg, POINT p, WPARAM keys = 0) { SendMessageW(m_bar->Hwnd(), msg, keys, At(p)); }
    void Click(POINT p) { Send(WM_LBUTTONDOWN, p, MK_LBUTTON); Send(WM_LBUTTONUP, p); }
    POINT LabelCentre(int item) const {
        const auto& b = m_bar->State().View().items.at(static_cast<size_t>(item)).label;
        return POINT{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
    }
    RECT LabelRect(int item) const {
        const auto& b = m_bar->State().View().items.at(static_cast<size_t>(item)).label;
        return RECT{b.left, b.top, b.right, b.bottom};
    }
    POINT HeaderCentre(int folder) const {
        const auto& h = m_bar->State().View().headers.at(static_cast<size_t>(folder));
        return POINT{(h.left + h.right) / 2, (h.top + h.bottom) / 2};
    }
    void WaitForSlideToLand() {
        ASSERT_TRUE(PumpUntil([&] { return !m_bar->State().Slide(); }, 5000));
    }

    HWND m_parent = nullptr;
    std::unique_ptr<servicebar::win32::ServiceBar> m_bar;
};

TEST_F(Glue, FirstFrameShowsFolderZeroInWhiteOnGrey) {
    const Picture pic(m_bar->Hwnd());
    EXPECT_TRUE(Is(pic.At(150, 200), kGrey));
    EXPECT_TRUE(Is(pic.At(0, 200), kBorder));
    EXPECT_TRUE(Is(pic.At(299, 200), kBorder));
    EXPECT_FALSE(Is(pic.At(150, 369), kBorder)) << "no bottom line unless the last folder is open";
    EXPECT_TRUE(Is(pic.At(0, 0), kGrey)) << "header corner shows the background";
    EXPECT_TRUE(Is(pic.At(299, 484), kGrey));
    EXPECT_GT(pic.Count(kWhite, LabelRect(0)), 10);
    EXPECT_GT(pic.Count(kWhite, LabelRect(1)), 10);
    EXPECT_EQ(pic.Count(kYellow), 0);
    EXPECT_EQ(pic.Count(kBlue), 0);
    // The label box is the measured text, centred.
    const RECT r = LabelRect(0);
    EXPECT_EQ(r.left + r.right, 300);
    std::printf("folder 0 labels: [%ld,%ld,%ld,%ld] [%ld,%ld,%ld,%ld]\n", r.left, r.top, r.right, r.bottom,
                LabelRect(1).left, LabelRect(1).top, LabelRect(1).right, LabelRect(1).bottom);
}

TEST_F(Glue, ClassHasDoubleClicks) {
    EXPECT_TRUE(GetClassLongPtrW(m_bar->Hwnd(), GCL_STYLE) & CS_DBLCLKS);
}

TEST_F(Glue, ClickIsDeliveredThroughTheEventLoopAndTurnsTheLabelYellow) {
    Send(WM_LBUTTONDOWN, LabelCentre(0), MK_LBUTTON);
    EXPECT_EQ(GetCapture(), m_bar->Hwnd());
    EXPECT_EQ(GetFocus(), m_bar->Hwnd());
    EXPECT_GT(Picture(m_bar->Hwnd()).Count(kBlue, LabelRect(0)), 10);
    Send(WM_LBUTTONUP, LabelCentre(0));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(g_calls.empty()) << "nothing is called from inside mouse handling";
    // The bar posts what a click makes it do: hand that on.
    PumpPending();
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].folder, 0);
    EXPECT_EQ(g_calls[0].item, 0);
    const Picture pic(m_bar->Hwnd());
    EXPECT_GT(pic.Count(kYellow, LabelRect(0)), 10);
    EXPECT_EQ(pic.Count(kWhite, LabelRect(0)), 0);
}

TEST_F(Glue, DoubleClickGivesOneCall) {
    const POINT p = LabelCentre(1);
    Send(WM_LBUTTONDOWN, p, MK_LBUTTON);
    Send(WM_LBUTTONUP, p);
    Send(WM_LBUTTONDBLCLK, p, MK_LBUTTON);
    Send(WM_LBUTTONUP, p);
    // The bar posts what a click makes it do: hand that on.
    PumpPending();
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].item, 1);
}

TEST_F(Glue, PressMovedOffAndReleasedElsewhereGivesNothing) {
    Send(WM_LBUTTONDOWN, LabelCentre(0), MK_LBUTTON);
    Send(WM_MOUSEMOVE, POINT{150, 250}, MK_LBUTTON);
    Send(WM_LBUTTONUP, POINT{150, 250});
    // The bar posts what a click makes it do: hand that on.
    PumpPending();
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(Glue, PressEndsWhenAnotherWindowTakesTheMouse) {
    Send(WM_LBUTTONDOWN, LabelCentre(0), MK_LBUTTON);
    ASSERT_EQ(GetCapture(), m_bar->Hwnd());
    // Another window of the process takes the mouse (a menu or a drag would):
    // the press is over, and its release comes to nothing.
    SetCapture(m_parent);
    EXPECT_EQ(m_bar->State().Pressed(), servicebar::core::kNothing);
    ReleaseCapture();
    Send(WM_LBUTTONUP, LabelCentre(0));
    PumpPending();
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(Picture(m_bar->Hwnd()).Count(kBlue, LabelRect(0)), 0) << "the label still looks held";
}

// Every GDI object a bar makes (its fonts, its back buffer and the header
// artwork's) goes back when the bar goes, also after painting selected them
// into its DCs: one that is still selected cannot be deleted, and leaks.
TEST_F(Glue, BarsMadeAndDestroyedGiveBackEveryGdiObject) {
    auto cycle = [&] {
        auto bar = servicebar::win32::ServiceBar::Create(m_parent, 0, 0, 300, 485, 3);
        ASSERT_TRUE(bar);
        ShowWindow(bar->Hwnd(), SW_SHOWNA);
        UpdateWindow(bar->Hwnd());
        const Picture picture(bar->Hwnd());
        bar.reset();
        PumpPending();
    };
    // The first bar also makes what the process keeps for good (the
    // system's caches): count from after it.
    cycle();
    const LONG before = harness::CountGdiObjects();
    ASSERT_GE(before, 0) << "the GDI handle table was not found";
    for (int i = 0; i < 20; ++i) cycle();
    EXPECT_EQ(harness::CountGdiObjects(), before);
}

TEST_F(Glue, RightButtonShowsNoMenu) {
    Send(WM_RBUTTONDOWN, LabelCentre(0), MK_RBUTTON);
    Send(WM_RBUTTONUP, LabelCentre(0));
    // The bar posts what a click makes it do: hand that on.
    PumpPending();
    EXPECT_EQ(g_contextMenus, 0);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(Glue, HeaderClickSlidesByTimerToFolderFive) {
    Click(HeaderCentre(5));
    ASSERT_TRUE(m_bar->State().Slide());
    EXPECT_EQ(m_bar->State().OpenFolder(), 0);
    WaitForSlideToLand();
    EXPECT_EQ(m_bar->State().OpenFolder(), 5);
    const Picture pic(m_bar->Hwnd());
    EXPECT_TRUE(Is(pic.At(150, 484), kBorder)) << "bottom line with the last folder open";
    EXPECT_TRUE(g_calls.empty());
    Click(LabelCentre(0));
    // The bar posts what a click makes it do: hand that on.
    PumpPending();
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].folder, 5);
    EXPECT_EQ(g_calls[0].item, 0);
}

TEST_F(Glue, FolderFourItemsAndTheirBoxes) {
    Click(HeaderCentre(4));
    WaitForSlideToLand();
    for (int i = 0; i < 4; ++i) {
        const RECT r = LabelRect(i);
        std::printf("folder 4 item %d: [%ld,%ld,%ld,%ld]\n", i, r.left, r.top, r.right, r.bottom);
        Click(LabelCentre(i));
    }
    // The bar posts what a click makes it do: hand that on.
    PumpPending();
    ASSERT_EQ(g_calls.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g_calls[static_cast<size_t>(i)].item, i);
}

// Where the drawn text of a label lies: the first and one past the last
// column, within the label's rows, that is not the bar's grey (the border
// lines at both edges left out).
struct Ink {
    int left = -1;
    int right = -1;
};

Ink InkOf(const Picture& pic, int barWidth, const servicebar::core::Rect& rows) {
    Ink ink;
    for (int x = 1; x + 1 < barWidth; ++x) {
        for (int y = rows.top; y < rows.bottom; ++y) {
            if (Is(pic.At(x, y), kGrey)) continue;
            if (ink.left < 0) ink.left = x;
            ink.right = x + 1;
            break;
        }
    }
    return ink;
}

// The label box is where DrawText puts the text, also when the width left
// beside a label is odd and the centring has to round: bars one pixel apart
// in width move the box and the drawn text alike, so the text keeps the same
// place inside its box whatever the parity.
TEST_F(Glue, LabelBoxIsWhereTheTextIsDrawnWhicheverWayTheCentringRounds) {
    struct Place {
        int left;
        int right;
    };
    std::optional<Place> places[2];
    bool oddSpare = false;
    bool evenSpare = false;
    for (int width = 300; width <= 303; ++width) {
        SCOPED_TRACE("bar " + std::to_string(width) + " wide");
        auto bar = servicebar::win32::ServiceBar::Create(m_parent, 0, 0, width, 485, 2);
        ASSERT_TRUE(bar);
        ShowWindow(bar->Hwnd(), SW_SHOWNA);
        Pump(30);
        const Picture pic(bar->Hwnd());
        for (int item = 0; item < 2; ++item) {
            const servicebar::core::ItemBox& box = bar->State().View().items.at(static_cast<size_t>(item));
            const int spare = box.textRect.Width() - box.label.Width();
            (spare % 2 != 0 ? oddSpare : evenSpare) = true;
            const Ink ink = InkOf(pic, width, box.label);
            std::printf("bar %d, item %d: line %d..%d, box %d..%d (spare %d), text drawn %d..%d\n", width, item,
                        box.textRect.left, box.textRect.right, box.label.left, box.label.right, spare, ink.left,
                        ink.right);
            ASSERT_GE(ink.left, 0) << "no text drawn";
            const Place place{ink.left - box.label.left, box.label.right - ink.right};
            EXPECT_GE(place.left, 0) << "text drawn left of its box";
            EXPECT_GE(place.right, 0) << "text drawn right of its box";
            auto& seen = places[item];
            if (!seen) {
                seen = place;
                continue;
            }
            EXPECT_EQ(place.left, seen->left) << "item " << item << ": the text moved inside its box";
            EXPECT_EQ(place.right, seen->right) << "item " << item << ": the text moved inside its box";
        }
    }
    EXPECT_TRUE(oddSpare && evenSpare) << "no label with an odd spare width, or none with an even one";
}

namespace {

struct TooltipSearch {
    HWND owner;
    HWND found;
};

// A named WINAPI function: a lambda would convert to a cdecl pointer, which
// the 32-bit build's WNDENUMPROC is not.
BOOL CALLBACK MatchTooltip(HWND hwnd, LPARAM lParam) {
    auto* s = reinterpret_cast<TooltipSearch*>(lParam);
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    if (lstrcmpiW(name, TOOLTIPS_CLASSW) != 0 || GetWindow(hwnd, GW_OWNER) != s->owner) return TRUE;
    s->found = hwnd;
    return FALSE;
}

// The tooltip control made for `bar`, or nullptr. A pop-up's owner is
// always a top-level window: the bar's, not the bar itself.
HWND TooltipOf(HWND bar) {
    TooltipSearch search{GetAncestor(bar, GA_ROOT), nullptr};
    EnumThreadWindows(GetCurrentThreadId(), MatchTooltip, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

struct Tool {
    std::wstring text;
    RECT rect;
};

std::vector<Tool> ToolsOf(HWND tooltip) {
    std::vector<Tool> tools;
    const LRESULT count = SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        wchar_t text[128] = {};
        TTTOOLINFOW ti{};
        ti.cbSize = TTTOOLINFOW_V2_SIZE;
        ti.lpszText = text;
        if (SendMessageW(tooltip, TTM_ENUMTOOLSW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&ti)))
            tools.push_back(Tool{text, ti.rect});
    }
    return tools;
}

bool HasTool(const std::vector<Tool>& tools, std::u16string_view text, const servicebar::core::Rect& r) {
    const std::wstring wide(text.begin(), text.end());
    for (const Tool& t : tools) {
        if (t.text == wide && t.rect.left == r.left && t.rect.top == r.top && t.rect.right == r.right &&
            t.rect.bottom == r.bottom)
            return true;
    }
    return false;
}

}  // namespace

// One tip per header and per label of the folder shown, where they lie, and
// none while the headers slide.
TEST_F(Glue, TooltipToolsFollowTheLayout) {
    // The tooltip comes with the first mouse message.
    Send(WM_MOUSEMOVE, POINT{150, 250});
    const HWND tip = TooltipOf(m_bar->Hwnd());
    ASSERT_TRUE(tip);
    auto expectToolsOf = [&](int32_t folder) {
        SCOPED_TRACE("folder " + std::to_string(folder));
        const servicebar::core::BarState& state = m_bar->State();
        const std::vector<Tool> tools = ToolsOf(tip);
        const auto& content = state.Content();
        EXPECT_EQ(tools.size(), content.size() + content[static_cast<size_t>(folder)].items.size());
        for (size_t f = 0; f < content.size(); ++f) {
            EXPECT_TRUE(HasTool(tools, content[f].tip, state.View().headers[f])) << "header " << f;
        }
        for (const servicebar::core::ItemBox& box : state.View().items) {
            const auto& item = content[static_cast<size_t>(folder)].items[static_cast<size_t>(box.item)];
            EXPECT_TRUE(HasTool(tools, item.tip, box.label)) << "item " << box.item;
        }
    };
    expectToolsOf(0);
    Click(HeaderCentre(4));
    ASSERT_TRUE(m_bar->State().Slide());
    EXPECT_TRUE(ToolsOf(tip).empty()) << "tips while the headers slide";
    WaitForSlideToLand();
    expectToolsOf(4);
    DestroyWindow(m_parent);
    m_parent = nullptr;
    EXPECT_FALSE(IsWindow(tip)) << "the tooltip outlived the bar";
}

TEST_F(Glue, DestroyDuringASlideIsSafe) {
    Click(HeaderCentre(5));
    // Into the slide by a step. Its timer ticks only while this thread takes
    // messages, so taking them one at a time stops it there, however slow.
    const auto& slide = m_bar->State().Slide();
    ASSERT_TRUE(PumpEachUntil([&] { return !slide || slide->offset > 0; }, 5000));
    ASSERT_TRUE(slide && slide->offset > 0) << "no slide was running when the window went";
    DestroyWindow(m_parent);
    m_parent = nullptr;
    EXPECT_EQ(m_bar->Hwnd(), nullptr);
    // Time for a timer left behind to fire: five of the slide's steps.
    Pump(5 * kSlideStepMs);
}

TEST_F(Glue, DeletingTheBarDestroysItsWindow) {
    HWND hwnd = m_bar->Hwnd();
    Click(HeaderCentre(3));
    m_bar.reset();
    EXPECT_FALSE(IsWindow(hwnd));
    // Time for a timer left behind to fire: five of the slide's steps.
    Pump(5 * kSlideStepMs);
}


// Under Wine the X event of an earlier move can arrive late and hand the bar
// a mouse message where that move left the pointer, while GetCursorPos already
// says the new place. So the move is sent again until the bar's hover has
// stayed on what lies under the new place, ten tries at most; the caller
// still checks the hover and the cursor the bar chose. Stayed: for longer
// than Wine goes on with its own pointer position before it asks X (100 ms).
constexpr DWORD kHoverStaysMs = 120;
void RealMove(const servicebar::win32::ServiceBar& bar, POINT client) {
    POINT p = client;
    ClientToScreen(bar.Hwnd(), &p);
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = static_cast<LONG>((static_cast<long long>(p.x) * 65536 + 32768) / GetSystemMetrics(SM_CXSCREEN));
    in.mi.dy = static_cast<LONG>((static_cast<long long>(p.y) * 65536 + 32768) / GetSystemMetrics(SM_CYSCREEN));
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    const servicebar::core::Element under = bar.State().HitTest(servicebar::core::Point{client.x, client.y});
    for (int attempt = 0; attempt < 10; ++attempt) {
        SetCursorPos(p.x, p.y);
        SendInput(1, &in, sizeof in);
        if (!PumpUntil([&] { return bar.State().Hot() == under; }, 1000)) continue;
        if (!PumpUntil([&] { return bar.State().Hot() != under; }, kHoverStaysMs)) break;
    }
}

TEST_F(Glue, HandOverHeadersArrowOverItems) {
    SetForegroundWindow(m_parent);
    PumpUntil([&] { return GetForegroundWindow() == m_parent; }, 2000);
    RealMove(*m_bar, HeaderCentre(2));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
    EXPECT_EQ(m_bar->State().Hot(), servicebar::core::HeaderElement(2));
    RealMove(*m_bar, LabelCentre(0));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
    EXPECT_EQ(m_bar->State().Hot(), servicebar::core::ItemElement(0));
    RealMove(*m_bar, POINT{150, 250});
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
}

// A header is a framed gradient with rounded corners: a one-pixel frame
// whose corner pixels are cut off diagonally, showing the bar's ground
// outside; inside, each row one colour, running from the top colour in the
// first row to the bottom colour in the last. A pressed (or hot) header has a
// two-pixel band just inside its frame, running from its own top colour to
// its own bottom colour, around the same gradient.
struct HeaderColours {
    Rgb frame{92, 116, 148};
    Rgb top{252, 252, 253};
    Rgb bottom{212, 220, 232};
    Rgb bandTop{255, 214, 140};
    Rgb bandBottom{244, 146, 36};
};

std::string Text(Rgb c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); }

// The frame and the cut corners of the header at `h`, and what lies at column `x`
// of the first and last rows inside the frame.
void ExpectFramedHeader(const Picture& pic, RECT h, int x, Rgb first, Rgb last) {
    const HeaderColours c;
    const int l = h.left, t = h.top, r = h.right - 1, b = h.bottom - 1;  // r, b: the last column and row
    for (const POINT p : {POINT{l, t}, POINT{l + 1, t}, POINT{l, t + 1}, POINT{r, t}, POINT{r - 1, t}, POINT{r, t + 1},
                          POINT{l, b}, POINT{l + 1, b}, POINT{l, b - 1}, POINT{r, b}, POINT{r - 1, b}, POINT{r, b - 1}})
        EXPECT_TRUE(Is(pic.At(p.x, p.y), kGrey)) << "corner " << p.x << "," << p.y << ": " << Text(pic.At(p.x, p.y));
    for (const POINT p : {POINT{l + 1, t + 1}, POINT{r - 1, t + 1}, POINT{l + 1, b - 1}, POINT{r - 1, b - 1},
                          POINT{l + 2, t}, POINT{r - 2, t}, POINT{l + 2, b}, POINT{r - 2, b}, POINT{l, t + 2},
                          POINT{l, b - 2}, POINT{r, t + 2}, POINT{r, b - 2}, POINT{l, (t + b) / 2}})
        EXPECT_TRUE(Is(pic.At(p.x, p.y), c.frame)) << "frame " << p.x << "," << p.y << ": " << Text(pic.At(p.x, p.y));
    EXPECT_TRUE(Is(pic.At(x, t + 1), first)) << "first row: " << Text(pic.At(x, t + 1));
    EXPECT_TRUE(Is(pic.At(x, b - 1), last)) << "last row: " << Text(pic.At(x, b - 1));
}

TEST_F(Glue, HeadersAreFramedGradientsWithRoundedCorners) {
    const HeaderColours c;
    const auto& header = m_bar->State().View().headers.at(1);
    const RECT h{header.left, header.top, header.right, header.bottom};
    const Picture still(m_bar->Hwnd());
    ExpectFramedHeader(still, h, h.left + 3, c.top, c.bottom);
    // Each row is one colour out to the frame, the label aside, and no row is
    // lighter than the one above it.
    for (int y = h.top + 2; y < h.bottom - 2; ++y) {
        const Rgb row = still.At(h.left + 3, y);
        for (int x : {h.left + 1, h.left + 2, h.left + 10, h.right - 2, h.right - 10})
            EXPECT_TRUE(Is(still.At(x, y), row)) << x << "," << y << ": " << Text(still.At(x, y));
        const Rgb above = still.At(h.left + 3, y - 1);
        EXPECT_TRUE(row.r <= above.r && row.g <= above.g && row.b <= above.b) << "row " << y;
    }

    Send(WM_LBUTTONDOWN, HeaderCentre(1), MK_LBUTTON);
    const Picture pressed(m_bar->Hwnd());
    Send(WM_LBUTTONUP, HeaderCentre(1));
    ExpectFramedHeader(pressed, h, h.left + 2, c.bandTop, c.bandBottom);
    const int middle = (h.top + h.bottom) / 2;
    EXPECT_TRUE(Is(pressed.At(h.left + 3, middle), still.At(h.left + 3, middle))) << "the gradient inside the band";
    for (int x : {h.left + 1, h.left + 2, h.right - 2, h.right - 3})
        EXPECT_FALSE(Is(pressed.At(x, middle), still.At(x, middle))) << "no band at " << x;
    for (int y : {h.top + 1, h.top + 2, h.bottom - 3, h.bottom - 2})
        EXPECT_FALSE(Is(pressed.At(h.left + 3, y), still.At(h.left + 3, y))) << "no band across row " << y;
}

// A scroll arrow is a square with a one-pixel outline in the border colour
// and, in its middle four rows, a triangle 1, 3, 5 and 7 pixels wide pointing
// its way; held down, ground and ink change places inside the outline.
void ExpectArrow(const Picture& pic, const servicebar::core::Rect& a, bool up, bool pressed) {
    ASSERT_EQ(a.right - a.left, 16);
    ASSERT_EQ(a.bottom - a.top, 16);
    const Rgb fill = pressed ? kBorder : kGrey;
    const Rgb mark = pressed ? kGrey : kBorder;
    int wrong = 0;
    for (int y = a.top; y < a.bottom; ++y) {
        for (int x = a.left; x < a.right; ++x) {
            const int row = y - (a.top + 6);
            const int half = up ? row : 3 - row;
            const bool outline = x == a.left || x == a.right - 1 || y == a.top || y == a.bottom - 1;
            const bool triangle = row >= 0 && row < 4 && x >= a.left + 7 - half && x < a.left + 8 + half;
            const Rgb want = outline ? kBorder : triangle ? mark : fill;
            if (!Is(pic.At(x, y), want) && ++wrong <= 5)
                ADD_FAILURE() << (up ? "up" : "down") << " arrow at " << x << "," << y << ": " << Text(pic.At(x, y));
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(Glue, ScrollArrowsAreOutlinedSquaresWithATriangle) {
    // Six 23-pixel headers leave 62 pixels of a 200-pixel bar for items:
    // the second item lies below them.
    auto bar = servicebar::win32::ServiceBar::Create(m_parent, 0, 0, 300, 200, 2);
    ASSERT_TRUE(bar);
    ShowWindow(bar->Hwnd(), SW_SHOWNA);
    PumpPending();
    const auto& view = bar->State().View();
    ASSERT_TRUE(view.downArrow);
    ASSERT_FALSE(view.upArrow);
    const servicebar::core::Rect down = view.downArrowRect;
    ExpectArrow(Picture(bar->Hwnd()), down, false, false);

    const POINT middle{(down.left + down.right) / 2, (down.top + down.bottom) / 2};
    SendMessageW(bar->Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(middle.x, middle.y));
    ExpectArrow(Picture(bar->Hwnd()), down, false, true);
    SendMessageW(bar->Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(middle.x, middle.y));
    PumpPending();
    ASSERT_TRUE(bar->State().View().upArrow);
    ExpectArrow(Picture(bar->Hwnd()), bar->State().View().upArrowRect, true, false);
}

TEST_F(Glue, HeaderClickDuringASlideEndsConsistent) {
    Click(HeaderCentre(5));
    // Into the slide by a step, as in DestroyDuringASlideIsSafe.
    const auto& slide = m_bar->State().Slide();
    ASSERT_TRUE(PumpEachUntil([&] { return !slide || slide->offset > 0; }, 5000));
    ASSERT_TRUE(slide && slide->to == 5 && slide->offset > 0) << "no slide was running at the second click";
    Click(HeaderCentre(0));
    WaitForSlideToLand();
    EXPECT_EQ(m_bar->State().OpenFolder(), 0);
    const Picture pic(m_bar->Hwnd());
    EXPECT_GT(pic.Count(kWhite, LabelRect(0)), 10);
}

}  // namespace

// ---- the accessible object, from inside the process ----

class ComApartment {
public:
    ComApartment() : m_ok(SUCCEEDED(OleInitialize(nullptr))) {}
    ~ComApartment() {
        if (m_ok) OleUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    bool Ok() const { return m_ok; }

private:
    bool m_ok;
};

VARIANT ChildVariant(long id) {
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

long StateOf(IAccessible* object, long id) {
    VARIANT v;
    VariantInit(&v);
    if (FAILED(object->get_accState(ChildVariant(id), &v)) || v.vt != VT_I4) return -1;
    return v.lVal;
}

common::win32::ComRef<IAccessible> ObjectOf(HWND hwnd, DWORD id) {
    common::win32::ComRef<IAccessible> object;
    AccessibleObjectFromWindow(hwnd, id, __uuidof(IAccessible), reinterpret_cast<void**>(object.Receive()));
    return object;
}

TEST_F(Glue, AccessibleObjectIsCutLooseWhenTheBarGoes) {
    ComApartment com;
    ASSERT_TRUE(com.Ok());
    common::win32::ComRef<IAccessible> object = ObjectOf(m_bar->Hwnd(), OBJID_CLIENT);
    ASSERT_TRUE(object);
    long count = 0;
    ASSERT_EQ(object->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 8);

    m_bar.reset();
    PumpPending();
    // Every call refuses, none touches the bar that is gone.
    auto refused = [](HRESULT hr) { return hr == CO_E_OBJNOTCONNECTED || hr == RPC_E_DISCONNECTED; };
    EXPECT_PRED1(refused, object->get_accChildCount(&count));
    BSTR name = nullptr;
    EXPECT_PRED1(refused, object->get_accName(ChildVariant(1), &name));
    EXPECT_EQ(name, nullptr);
    VARIANT v;
    VariantInit(&v);
    EXPECT_PRED1(refused, object->get_accState(ChildVariant(2), &v));
    EXPECT_PRED1(refused, object->accHitTest(10, 10, &v));
    EXPECT_PRED1(refused, object->accNavigate(NAVDIR_FIRSTCHILD, ChildVariant(CHILDID_SELF), &v));
    long l = 0, t = 0, w = 0, h = 0;
    EXPECT_PRED1(refused, object->accLocation(&l, &t, &w, &h, ChildVariant(1)));
    EXPECT_PRED1(refused, object->accDoDefaultAction(ChildVariant(2)));
    IDispatch* parent = nullptr;
    EXPECT_PRED1(refused, object->get_accParent(&parent));
    EXPECT_TRUE(g_calls.empty());
}

// What the bar answers a reader that asks for its object once the bar has
// begun to go (its WM_DESTROY handled), as an in-context WinEvent hook can.
WNDPROC g_barProc = nullptr;
LRESULT g_askedWhileGoing = -1;
LRESULT CALLBACK AskWhileGoing(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CallWindowProcW(g_barProc, hwnd, msg, wParam, lParam);
    if (msg == WM_DESTROY) g_askedWhileGoing = SendMessageW(hwnd, WM_GETOBJECT, 0, OBJID_CLIENT);
    return result;
}

TEST_F(Glue, NoNewObjectForAReaderOnceTheBarIsGoing) {
    ComApartment com;
    ASSERT_TRUE(com.Ok());
    g_askedWhileGoing = -1;
    g_barProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(m_bar->Hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AskWhileGoing)));
    ASSERT_TRUE(g_barProc);
    m_bar.reset();
    PumpPending();
    // An object made now would serve a bar about to be freed.
    EXPECT_EQ(g_askedWhileGoing, 0);
}

TEST_F(Glue, OnlyTheClientObjectIsTheBarsOwn) {
    ComApartment com;
    ASSERT_TRUE(com.Ok());
    // The client id as callers pass it: as a 32-bit value, sign extended or not.
    for (LPARAM id : {static_cast<LPARAM>(OBJID_CLIENT), static_cast<LPARAM>(static_cast<DWORD>(OBJID_CLIENT))}) {
        const LRESULT answer = SendMessageW(m_bar->Hwnd(), WM_GETOBJECT, 0, id);
        ASSERT_GT(answer, 0);
        common::win32::ComRef<IAccessible> object;
        ASSERT_EQ(ObjectFromLresult(answer, __uuidof(IAccessible), 0, reinterpret_cast<void**>(object.Receive())),
                  S_OK);
        long count = 0;
        EXPECT_EQ(object->get_accChildCount(&count), S_OK);
        EXPECT_EQ(count, 8);
    }
    // Everything else is left to the system, which has no object of its own to send.
    for (LONG other : {OBJID_WINDOW, OBJID_VSCROLL, OBJID_CARET, 1L}) {
        EXPECT_EQ(SendMessageW(m_bar->Hwnd(), WM_GETOBJECT, 0, other), 0) << other;
    }
    // The client object's parent is the system's object of the bar window.
    common::win32::ComRef<IAccessible> client = ObjectOf(m_bar->Hwnd(), OBJID_CLIENT);
    ASSERT_TRUE(client);
    common::win32::ComRef<IDispatch> parent;
    EXPECT_EQ(client->get_accParent(parent.Receive()), S_OK);
    EXPECT_TRUE(parent);
}

struct Raised {
    DWORD event;
    long child;
    long state;  // read in the callback
    bool duringAction;
};
std::vector<Raised>* g_raised = nullptr;
IAccessible* g_listenedObject = nullptr;
bool g_inAction = false;

void CALLBACK RecordWinEvent(HWINEVENTHOOK, DWORD event, HWND, LONG idObject, LONG idChild, DWORD, DWORD) {
    if (!g_raised || idObject != OBJID_CLIENT) return;
    g_raised->push_back(Raised{event, idChild, StateOf(g_listenedObject, idChild), g_inAction});
}

TEST_F(Glue, WinEventsComeOnceTheStateHasChanged) {
    ComApartment com;
    ASSERT_TRUE(com.Ok());
    common::win32::ComRef<IAccessible> object = ObjectOf(m_bar->Hwnd(), OBJID_CLIENT);
    ASSERT_TRUE(object);
    std::vector<Raised> raised;
    g_raised = &raised;
    g_listenedObject = object.Get();
    // In context: the hook is called from inside NotifyWinEvent, so each
    // state read in the callback is the state at the moment the event was raised.
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_REORDER, EVENT_OBJECT_STATECHANGE, GetModuleHandleW(nullptr),
                                         &RecordWinEvent, GetCurrentProcessId(), GetCurrentThreadId(),
                                         WINEVENT_INCONTEXT);
    ASSERT_TRUE(hook);
    auto act = [&](auto action) {
        raised.clear();
        g_inAction = true;
        action();
        g_inAction = false;
        PumpPending();
    };

    // Children at start: header 1, items 2 and 3, headers 4 to 8. The real
    // pointer, since Wine ends the hover of a window that it is not over.
    act([&] { RealMove(*m_bar, LabelCentre(1)); });
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_TRUE(raised[0].duringAction);
    EXPECT_EQ(raised[0].event, static_cast<DWORD>(EVENT_OBJECT_STATECHANGE));
    EXPECT_EQ(raised[0].child, 3);
    EXPECT_TRUE(raised[0].state & STATE_SYSTEM_HOTTRACKED);

    act([&] { object->accDoDefaultAction(ChildVariant(2)); });
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_TRUE(raised[0].duringAction);
    EXPECT_EQ(raised[0].event, static_cast<DWORD>(EVENT_OBJECT_SELECTION));
    EXPECT_EQ(raised[0].child, 2);
    EXPECT_TRUE(raised[0].state & STATE_SYSTEM_SELECTED);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].folder, 0);
    EXPECT_EQ(g_calls[0].item, 0);

    // The pointer goes, so that no header slides under it on the way.
    act([&] {
        ParkPointer();
        ASSERT_TRUE(PumpUntil([&] { return m_bar->State().Hot() == servicebar::core::kNothing; }, 2000));
    });
    act([&] {
        object->accDoDefaultAction(ChildVariant(8));
        WaitForSlideToLand();
    });
    // Items stop answering as the slide starts; once landed the children
    // change and both headers say where they stand.
    std::vector<std::pair<DWORD, long>> seen;
    for (const Raised& r : raised) seen.emplace_back(r.event, r.child);
    ASSERT_GE(seen.size(), 3u);
    const size_t n = seen.size();
    EXPECT_EQ(seen[n - 3], std::make_pair(static_cast<DWORD>(EVENT_OBJECT_REORDER), static_cast<long>(CHILDID_SELF)));
    EXPECT_EQ(seen[n - 2], std::make_pair(static_cast<DWORD>(EVENT_OBJECT_STATECHANGE), 1L));
    EXPECT_EQ(seen[n - 1], std::make_pair(static_cast<DWORD>(EVENT_OBJECT_STATECHANGE), 6L));
    EXPECT_TRUE(raised[n - 2].state & STATE_SYSTEM_COLLAPSED);
    EXPECT_TRUE(raised[n - 1].state & STATE_SYSTEM_EXPANDED);
    for (size_t i = 0; i + 3 < n; ++i) {
        EXPECT_EQ(raised[i].event, static_cast<DWORD>(EVENT_OBJECT_STATECHANGE));
        EXPECT_TRUE(raised[i].child == 2 || raised[i].child == 3) << raised[i].child;
    }
    long count = 0;
    object->get_accChildCount(&count);
    EXPECT_EQ(count, 8);

    UnhookWinEvent(hook);
    g_raised = nullptr;
    g_listenedObject = nullptr;
}

// A reader walks the children in reading order either way, and from the bar
// itself to its first or last child; past either end there is none.
TEST_F(Glue, ReaderWalksTheChildrenBothWays) {
    ComApartment com;
    ASSERT_TRUE(com.Ok());
    common::win32::ComRef<IAccessible> object = ObjectOf(m_bar->Hwnd(), OBJID_CLIENT);
    ASSERT_TRUE(object);
    constexpr long kChildren = 8;  // six headers, and folder 0's two items
    struct Step {
        long direction;
        long from;
        long to;  // CHILDID_SELF: none
    };
    const Step steps[] = {
        {NAVDIR_FIRSTCHILD, CHILDID_SELF, 1}, {NAVDIR_LASTCHILD, CHILDID_SELF, kChildren},
        {NAVDIR_NEXT, 1, 2},                  {NAVDIR_DOWN, 3, 4},
        {NAVDIR_PREVIOUS, 4, 3},              {NAVDIR_UP, 2, 1},
        {NAVDIR_PREVIOUS, kChildren, kChildren - 1},
        {NAVDIR_NEXT, kChildren, CHILDID_SELF}, {NAVDIR_PREVIOUS, 1, CHILDID_SELF},
        {NAVDIR_UP, 1, CHILDID_SELF},
    };
    for (const Step& s : steps) {
        VARIANT end;
        end.vt = VT_I4;
        end.lVal = 99;  // what a caller may leave there
        const HRESULT hr = object->accNavigate(s.direction, ChildVariant(s.from), &end);
        if (s.to == CHILDID_SELF) {
            EXPECT_EQ(hr, S_FALSE) << s.direction << " from " << s.from;
            EXPECT_EQ(end.vt, VT_EMPTY) << s.direction << " from " << s.from;
        } else {
            EXPECT_EQ(hr, S_OK) << s.direction << " from " << s.from;
            EXPECT_EQ(end.vt, VT_I4);
            EXPECT_EQ(end.lVal, s.to) << s.direction << " from " << s.from;
        }
    }
}

// The object keeps the rules every COM caller counts on: a missing out
// parameter is refused, not written through; what it does not do it says so;
// an answer of "nothing" leaves the out parameter empty.
TEST_F(Glue, AccessibleObjectAnswersAsComCallersExpect) {
    ComApartment com;
    ASSERT_TRUE(com.Ok());
    common::win32::ComRef<IAccessible> object = ObjectOf(m_bar->Hwnd(), OBJID_CLIENT);
    ASSERT_TRUE(object);
    const VARIANT item = ChildVariant(2);

    EXPECT_EQ(object->QueryInterface(__uuidof(IAccessible), nullptr), E_POINTER);
    void* other = &com;
    EXPECT_EQ(object->QueryInterface(__uuidof(IStream), &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(object->GetTypeInfoCount(nullptr), E_POINTER);
    EXPECT_EQ(object->get_accName(item, nullptr), E_POINTER);
    EXPECT_EQ(object->get_accChildCount(nullptr), E_POINTER);

    ITypeInfo* info = reinterpret_cast<ITypeInfo*>(&com);
    EXPECT_EQ(object->GetTypeInfo(0, 0, &info), E_NOTIMPL);
    EXPECT_EQ(info, nullptr);
    EXPECT_EQ(object->put_accName(item, nullptr), E_NOTIMPL);
    EXPECT_EQ(object->put_accValue(item, nullptr), E_NOTIMPL);

    // The bar reacts to no key, and nothing is selected before a click.
    BSTR shortcut = reinterpret_cast<BSTR>(&com);
    EXPECT_EQ(object->get_accKeyboardShortcut(item, &shortcut), S_FALSE);
    EXPECT_EQ(shortcut, nullptr);
    VARIANT selection;
    selection.vt = VT_I4;
    selection.lVal = 99;
    EXPECT_EQ(object->get_accSelection(&selection), S_FALSE);
    EXPECT_EQ(selection.vt, VT_EMPTY);

    // The bar's own default action is the system's, and clicks nothing.
    EXPECT_NE(object->accDoDefaultAction(ChildVariant(CHILDID_SELF)), S_OK);
    PumpPending();
    EXPECT_TRUE(g_calls.empty());
}

// A header held down reads as pressed; the first item, once clicked, is the
// selection; an item scrolled out of a short bar is invisible and off screen.
TEST_F(Glue, ReaderStatesShowThePressTheSelectionAndWhatIsOutOfSight) {
    ComApartment com;
    ASSERT_TRUE(com.Ok());
    common::win32::ComRef<IAccessible> object = ObjectOf(m_bar->Hwnd(), OBJID_CLIENT);
    ASSERT_TRUE(object);
    // Children with folder 0 open: header 1, items 2 and 3, headers 4 to 8.
    constexpr long kHeaderTwo = 5;
    Send(WM_LBUTTONDOWN, HeaderCentre(2), MK_LBUTTON);
    EXPECT_TRUE(StateOf(object.Get(), kHeaderTwo) & STATE_SYSTEM_PRESSED);
    Send(WM_MOUSEMOVE, POINT{150, 250}, MK_LBUTTON);
    Send(WM_LBUTTONUP, POINT{150, 250});
    EXPECT_FALSE(StateOf(object.Get(), kHeaderTwo) & STATE_SYSTEM_PRESSED);

    Click(LabelCentre(0));
    PumpPending();
    VARIANT selection;
    VariantInit(&selection);
    EXPECT_EQ(object->get_accSelection(&selection), S_OK);
    EXPECT_EQ(selection.vt, VT_I4);
    EXPECT_EQ(selection.lVal, 2);

    // Six 23-pixel headers leave 62 pixels of a 200-pixel bar for items: the
    // second item's label lies below them.
    auto shortBar = servicebar::win32::ServiceBar::Create(m_parent, 0, 0, 300, 200, 2);
    ASSERT_TRUE(shortBar);
    PumpPending();
    common::win32::ComRef<IAccessible> shortObject = ObjectOf(shortBar->Hwnd(), OBJID_CLIENT);
    ASSERT_TRUE(shortObject);
    EXPECT_FALSE(StateOf(shortObject.Get(), 2) & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN));
    EXPECT_EQ(StateOf(shortObject.Get(), 3) & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN),
              STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN);
}
