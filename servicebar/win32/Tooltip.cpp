#include "servicebar/win32/Tooltip.h"

#include "servicebar/win32/RectConversion.h"

#include <commctrl.h>
#include <windowsx.h>

namespace servicebar::win32 {

using namespace servicebar::core;

namespace {

// Tool ids: folders from 1, items of the shown folder from 1001.
constexpr UINT_PTR kFolderToolBase = 1;
constexpr UINT_PTR kItemToolBase = 1001;

TTTOOLINFOW ToolInfo(HWND owner, UINT_PTR id) {
    TTTOOLINFOW ti{};
    // The version-5 size keeps the tooltip working without a common-controls 6 manifest.
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    // No TTF_SUBCLASS: the bar relays its mouse messages itself (Relay).
    ti.uFlags = 0;
    ti.hwnd = owner;
    ti.uId = id;
    return ti;
}

}  // namespace

Tooltip::Tooltip(HWND bar, const BarContent& content)
    : m_bar(bar), m_tips(WideTextsOf(content, &BarFolder::tip, &BarItem::tip)) {}

bool Tooltip::Create(const BarState& state) {
    // Once only: without the common controls the bar simply shows no tips.
    if (m_tried) return m_tooltip.Get() != nullptr;
    m_tried = true;
    // The common controls are loaded here, at the first hover, not at start:
    // nothing of the first frame needs them, and they are the largest DLL the
    // program uses.
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    m_tooltip.Reset(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_bar, nullptr,
                                    GetModuleHandleW(nullptr), nullptr));
    if (!m_tooltip.Get()) return false;
    Sync(state);
    return true;
}

void Tooltip::Relay(UINT msg, WPARAM wParam, LPARAM lParam, const BarState& state) {
    // The tooltip sees the pointer through these relays. Letting it subclass
    // the bar instead (TTF_SUBCLASS) would put the common controls' subclass
    // procedure in front of every message the bar gets, paint and timer
    // included, and that costs more than painting the whole bar on Wine,
    // where it looks the subclass up through the server each time.
    if (!Create(state)) return;
    const DWORD pos = GetMessagePos();
    MSG relayed{m_bar, msg, wParam, lParam, static_cast<DWORD>(GetMessageTime()),
                POINT{GET_X_LPARAM(pos), GET_Y_LPARAM(pos)}};
    SendMessageW(m_tooltip.Get(), TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

void Tooltip::Dismiss() {
    if (m_tooltip.Get()) SendMessageW(m_tooltip.Get(), TTM_POP, 0, 0);
}

void Tooltip::Destroy() {
    RemoveTools();
    m_tooltip.Reset();
}

void Tooltip::RemoveTools() {
    if (!m_tooltip.Get()) return;
    for (UINT_PTR id : m_toolIds) {
        TTTOOLINFOW ti = ToolInfo(m_bar, id);
        SendMessageW(m_tooltip.Get(), TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    }
    m_toolIds.clear();
}

void Tooltip::Sync(const BarState& state) {
    if (!m_tooltip.Get()) return;
    const BarView& view = state.View();
    const Size size = state.BarSize();
    const LayoutKey key{view.itemFolder, state.FirstItem(), state.Slide().has_value(), size.width, size.height};
    if (key == m_toolsKey) return;
    m_toolsKey = key;
    RemoveTools();
    // Headers move while sliding; the tools come back once the bar is still.
    if (key.sliding) return;

    auto add = [this](UINT_PTR id, const Rect& r, const WideText& text) {
        if (r.IsEmpty()) return;
        TTTOOLINFOW ti = ToolInfo(m_bar, id);
        ti.rect = ToRECT(r);
        // The tooltip keeps its own copy of the text; the field is not const
        // only because the same structure also receives text.
        ti.lpszText = const_cast<wchar_t*>(text.Get());  // NOLINT(cppcoreguidelines-pro-type-const-cast)
        if (SendMessageW(m_tooltip.Get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti))) m_toolIds.push_back(id);
    };
    for (size_t i = 0; i < view.headers.size(); ++i) add(kFolderToolBase + i, view.headers[i], m_tips.folders[i]);
    if (view.itemFolder < 0) return;
    const std::vector<WideText>& tips = m_tips.items[static_cast<size_t>(view.itemFolder)];
    for (const ItemBox& box : view.items) {
        add(kItemToolBase + static_cast<UINT_PTR>(box.item), Intersect(box.label, view.itemArea),
            tips[static_cast<size_t>(box.item)]);
    }
}

}  // namespace servicebar::win32
