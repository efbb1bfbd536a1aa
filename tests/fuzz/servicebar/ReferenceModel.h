#pragma once
// An independent model of the bar: which folder is open, which item is
// selected and shown first, what is held pressed, where the pointer is, how
// far a folder slide has come, which events each input must raise, and from
// all of that how every header, label and arrow must look. What lies under
// the pointer comes from the oracle's own layout (ExpectedLayout), never
// from the bar.

#include "servicebar/core/BarState.h"
#include "servicebar/core/Content.h"
#include "servicebar/core/Layout.h"
#include "tests/fuzz/servicebar/ExpectedLayout.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace barfuzz {

class ReferenceModel {
public:
    ReferenceModel(servicebar::core::BarContent content, int headerHeight, int slideStep, servicebar::core::Size bar);

    void Press(servicebar::core::Point p);
    // The second press of a double-click.
    void DoublePress(servicebar::core::Point p);
    void Move(servicebar::core::Point p);
    void Release(servicebar::core::Point p);
    void Leave();
    void CaptureLost();
    void RightPress(servicebar::core::Point p);
    void RightRelease(servicebar::core::Point p);
    void Tick();
    void Resize(servicebar::core::Size bar);
    // A click without the mouse: nothing while sliding or when the item's
    // label is not in sight.
    void ActivateItem(int32_t item);
    void ActivateHeader(int32_t folder);
    // A screen reader's default action on `element`: the open folder's
    // header does nothing while the bar is still.
    void ReaderAction(servicebar::core::Element element);

    const servicebar::core::BarContent& Content() const { return m_content; }
    servicebar::core::Size Bar() const { return m_bar; }
    int32_t Open() const { return m_open; }
    int32_t Selected() const { return m_selected; }
    int32_t First() const { return m_first; }
    servicebar::core::Element Pressed() const { return m_pressed; }
    const std::optional<ModelSlide>& Slide() const { return m_slide; }
    const std::optional<servicebar::core::Point>& Pointer() const { return m_pointer; }
    const ExpectedView& View() const { return m_view; }

    servicebar::core::Element Hit(servicebar::core::Point p) const { return ExpectedHit(m_view, m_bar, p); }
    // The element lit up by the pointer resting on it.
    servicebar::core::Element Hot() const;
    servicebar::core::HeaderLook LookOfHeader(int32_t folder) const;
    servicebar::core::ItemLook LookOfItem(int32_t item) const;
    bool ArrowPressed(servicebar::core::ElementKind arrow) const;
    // True when a click at the item's label would reach it now.
    bool ItemClickable(int32_t item) const;

    // The events the inputs since the last call must have raised, in order.
    std::vector<servicebar::core::BarEvent> TakeExpected();

private:
    void Arrange();
    // The platform reports the pointer at `p`.
    void See(servicebar::core::Point p);
    bool UnderPointer(servicebar::core::Element e) const;
    void ClickHeader(int32_t folder);
    void Select(int32_t item);
    void Land();
    void Scroll(servicebar::core::ElementKind arrow);

    servicebar::core::BarContent m_content;
    int m_headerHeight;
    int m_step;
    servicebar::core::Size m_bar;
    std::vector<std::vector<servicebar::core::Size>> m_labelSizes;

    int32_t m_open = 0;
    int32_t m_selected = -1;
    int32_t m_first = 0;
    servicebar::core::Element m_pressed;
    std::optional<ModelSlide> m_slide;
    std::optional<servicebar::core::Point> m_pointer;
    // A label just clicked under the pointer keeps the selected colour until
    // the pointer is seen anywhere else.
    int32_t m_quietItem = -1;
    servicebar::core::Point m_quietAt;
    std::vector<servicebar::core::BarEvent> m_expected;
    ExpectedView m_view;
};

}  // namespace barfuzz
