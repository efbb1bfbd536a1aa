/*
 * Plays each input against a model of the bar's state and keeps m_view, the oracle's own layout,
 * current by calling Arrange after any change to the open folder, first item, slide or size.
 * Pointer inputs pass through See, which records the pointer and ends the quiet item once the
 * pointer has moved. Release decides a click by comparing what is under the pointer with what was
 * pressed, and ClickHeader, Select, Land and Scroll change state and queue the events the bar must
 * raise, which TakeExpected hands over and clears. Looks and the lit element are worked out on
 * demand from the press, the pointer and the selection.
 */
#include "tests/fuzz/servicebar/ReferenceModel.h"

#include "tests/fuzz/servicebar/OracleFigures.h"
#include "tests/unit/servicebar/FakeMeasure.h"

#include <algorithm>
#include <utility>

namespace barfuzz {

using servicebar::core::BarEvent;
using servicebar::core::BarEventKind;
using servicebar::core::Element;
using servicebar::core::ElementKind;
using servicebar::core::HeaderLook;
using servicebar::core::ItemLook;
using servicebar::core::Point;
using servicebar::core::Size;

ReferenceModel::ReferenceModel(servicebar::core::BarContent content, int headerHeight, int slideStep, Size bar)
    : m_content(std::move(content)), m_headerHeight(headerHeight), m_step(slideStep) {
    // Resize measures every label and lays out, so m_view is ready from construction.
    Resize(bar);
}

void ReferenceModel::Arrange() {
    m_view = LayOut(Arrangement{m_bar, m_headerHeight, m_open, m_first, m_slide, &m_labelSizes});
}

void ReferenceModel::See(Point p) {
    // Seeing the pointer at the very point where an item was clicked keeps that item quiet; any
    // other point ends it.
    if (m_quietItem >= 0 && (p.x != m_quietAt.x || p.y != m_quietAt.y)) m_quietItem = -1;
    m_pointer = p;
}

bool ReferenceModel::UnderPointer(Element e) const { return m_pointer && figures::Same(Hit(*m_pointer), e); }

void ReferenceModel::Press(Point p) {
    See(p);
    // Whatever lies under the press is held, Nothing included.
    m_pressed = Hit(p);
}

void ReferenceModel::DoublePress(Point p) {
    const Element hit = Hit(p);
    // Only a double-click on an item differs from a single press.
    if (hit.kind != ElementKind::Item) {
        Press(p);
        return;
    }
    // The first click of the pair already did what a click does.
    See(p);
    // No ItemClicked is queued here, only the double-click event for the open folder.
    m_pressed = figures::Nothing();
    m_expected.push_back(BarEvent{BarEventKind::ItemDoubleClicked, m_open, hit.index});
}

void ReferenceModel::Move(Point p) { See(p); }

void ReferenceModel::Release(Point p) {
    See(p);
    const Element hit = Hit(p);
    // The press ends with every release, whatever it lands on.
    const Element pressed = std::exchange(m_pressed, figures::Nothing());
    if (!figures::Same(hit, pressed)) {
        // A header press released over another header still clicks the header under the release:
        // press header 0, release on header 2, and folder 2 is clicked. Any other mismatch does
        // nothing.
        if (pressed.kind == ElementKind::Header && hit.kind == ElementKind::Header) ClickHeader(hit.index);
        return;
    }
    switch (pressed.kind) {
    case ElementKind::Item:
        Select(pressed.index);
        break;
    case ElementKind::Header:
        ClickHeader(hit.index);
        break;
    case ElementKind::ScrollUp:
    case ElementKind::ScrollDown:
        Scroll(pressed.kind);
        break;
    case ElementKind::None:
        break;
    }
}

// Forgets the pointer but keeps any held press.
void ReferenceModel::Leave() { m_pointer.reset(); }

// Drops the press without the click a release would make.
void ReferenceModel::CaptureLost() { m_pressed = figures::Nothing(); }

void ReferenceModel::RightPress(Point p) { See(p); }

// Right clicks change no state and need no right press first; the release alone queues the event.
void ReferenceModel::RightRelease(Point p) {
    See(p);
    const Element hit = Hit(p);
    if (hit.kind == ElementKind::Header)
        m_expected.push_back(BarEvent{BarEventKind::FolderHeaderRightClicked, hit.index, -1});
    if (hit.kind == ElementKind::Item) m_expected.push_back(BarEvent{BarEventKind::ItemRightClicked, m_open, hit.index});
}

// The click event is queued even when the item was already selected; the item goes quiet only if
// the pointer is over it.
void ReferenceModel::Select(int32_t item) {
    m_selected = item;
    m_expected.push_back(BarEvent{BarEventKind::ItemClicked, m_open, item});
    m_quietItem = -1;
    if (UnderPointer(figures::Item(item))) {
        m_quietItem = item;
        m_quietAt = *m_pointer;
    }
}

void ReferenceModel::ClickHeader(int32_t folder) {
    // The event is queued first, so a click that changes nothing still raises it.
    m_expected.push_back(BarEvent{BarEventKind::FolderHeaderClicked, folder, -1});
    // Clicking the slide's target again is ignored; any other header lands the running slide
    // first. Sliding 0 to 1 and clicking 2 opens 1, then slides 1 to 2; clicking 0 opens 1, then
    // slides back 1 to 0.
    if (m_slide) {
        if (m_slide->to == folder) return;
        Land();
    }
    if (folder == m_open) return;
    m_slide = ModelSlide{m_open, folder, 0};
    Arrange();
    // With no step or no item area to slide over, the folder opens at once.
    if (m_step <= 0 || ItemAreaHeight(m_bar, static_cast<int>(m_content.size()), m_headerHeight) == 0) Land();
}

void ReferenceModel::Land() {
    m_open = m_slide->to;
    m_slide.reset();
    // A held item belongs to the folder that closed: no release can complete it.
    if (m_pressed.kind == ElementKind::Item) m_pressed = figures::Nothing();
    // The new folder shows from its first item, with nothing selected.
    m_selected = -1;
    m_first = 0;
    m_quietItem = -1;
    m_expected.push_back(BarEvent{BarEventKind::FolderOpened, m_open, -1});
    Arrange();
}

void ReferenceModel::Scroll(ElementKind arrow) {
    // The list stops at its last item: at least that one stays in the area.
    const int32_t last = static_cast<int32_t>(m_content[static_cast<size_t>(m_open)].items.size()) - 1;
    // Up stops at item 0 and down at the last item: with 5 items a first item of 4 stays 4.
    m_first = arrow == ElementKind::ScrollUp ? std::max(0, m_first - 1) : std::min(last, m_first + 1);
    Arrange();
}

void ReferenceModel::Tick() {
    if (!m_slide) return;
    const int distance = ItemAreaHeight(m_bar, static_cast<int>(m_content.size()), m_headerHeight);
    // The slide grows by one step up to the area's height: with a height of 100 and a step of 30
    // it reads 30, 60, 90, and the fourth tick lands.
    m_slide->offset = std::min(m_slide->offset + m_step, distance);
    if (m_slide->offset >= distance) {
        Land();
        return;
    }
    Arrange();
}

void ReferenceModel::Resize(Size bar) {
    m_bar = bar;
    m_labelSizes.clear();
    for (const servicebar::core::BarFolder& folder : m_content) {
        std::vector<Size> sizes;
        for (const servicebar::core::BarItem& item : folder.items)
            sizes.push_back(servicebar::core::testing::FakeMeasure(item.label, WrapWidth(bar.width)));
        m_labelSizes.push_back(std::move(sizes));
    }
    const int distance = ItemAreaHeight(m_bar, static_cast<int>(m_content.size()), m_headerHeight);
    // A smaller bar pulls a running slide back to the new height, and the next tick then lands it.
    if (m_slide) m_slide->offset = std::min(m_slide->offset, distance);
    Arrange();
}

bool ReferenceModel::ItemClickable(int32_t item) const {
    if (m_slide) return false;
    for (const ExpectedLabel& l : m_view.labels) {
        // Only a label that is laid out and has a part in sight can be clicked.
        if (l.item == item) return !Blank(l.shown);
    }
    return false;
}

void ReferenceModel::ActivateItem(int32_t item) {
    if (ItemClickable(item)) Select(item);
}

void ReferenceModel::ActivateHeader(int32_t folder) {
    // A folder outside the content is ignored; the open folder's header still raises a header
    // click here.
    if (folder < 0 || folder >= static_cast<int32_t>(m_content.size())) return;
    ClickHeader(folder);
}

void ReferenceModel::ReaderAction(Element element) {
    // An item goes through the same rules as a click without the mouse.
    if (element.kind == ElementKind::Item) ActivateItem(element.index);
    if (element.kind != ElementKind::Header) return;
    if (!m_slide && element.index == m_open) return;
    ClickHeader(element.index);
}

Element ReferenceModel::Hot() const {
    // Nothing is lit while the pointer is away or any press is held; arrows are never lit, and the
    // quiet item is not lit.
    if (!m_pointer || !figures::Same(m_pressed, figures::Nothing())) return figures::Nothing();
    const Element hit = Hit(*m_pointer);
    if (hit.kind == ElementKind::Header) return hit;
    if (hit.kind == ElementKind::Item && hit.index != m_quietItem) return hit;
    return figures::Nothing();
}

HeaderLook ReferenceModel::LookOfHeader(int32_t folder) const {
    const Element header = figures::Header(folder);
    // A held header looks pressed only while the pointer is over it and plain elsewhere, never
    // lit.
    if (figures::Same(m_pressed, header)) return UnderPointer(header) ? HeaderLook::Pressed : HeaderLook::Normal;
    return figures::Same(Hot(), header) ? HeaderLook::Hover : HeaderLook::Normal;
}

ItemLook ReferenceModel::LookOfItem(int32_t item) const {
    const Element e = figures::Item(item);
    // A held item keeps its pressed colour wherever the pointer goes.
    if (figures::Same(m_pressed, e)) return ItemLook::Pressed;
    if (figures::Same(Hot(), e)) return ItemLook::Hover;
    return m_selected == item ? ItemLook::Selected : ItemLook::Normal;
}

bool ReferenceModel::ArrowPressed(ElementKind arrow) const { return m_pressed.kind == arrow && UnderPointer(m_pressed); }

// Hands over the queued events and leaves the queue empty.
std::vector<BarEvent> ReferenceModel::TakeExpected() { return std::exchange(m_expected, {}); }

}  // namespace barfuzz
