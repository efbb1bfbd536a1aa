#pragma once
// An independent model of the bar's state table: which folder is open, which
// item is selected, what is held pressed, how far a folder slide has come,
// and which of the bound and folder events each input must raise. It takes
// what lies under the pointer from the bar's hit test and nothing else from
// the bar.

#include "servicebar/core/BarState.h"
#include "servicebar/core/Layout.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace barfuzz {

struct ModelSlide {
    int32_t to = 0;
    int offset = 0;
};

class ReferenceModel {
public:
    ReferenceModel(int32_t folderCount, int headerHeight, int slideStep, servicebar::Size bar)
        : m_folders(folderCount), m_headerHeight(headerHeight), m_step(slideStep), m_bar(bar) {}

    // `hit` is what the bar's hit test gives for the point now, before the
    // input; a point over the item area while sliding hits nothing.
    void Press(servicebar::Element hit);
    void DoublePress(servicebar::Element hit);
    void Release(servicebar::Element hit);
    void CaptureLost() { m_pressed = servicebar::kNothing; }
    void Tick();
    void Resize(servicebar::Size bar);
    // `visible`: the item's label shows in the item area now.
    void ActivateItem(int32_t item, bool visible);
    void ActivateHeader(int32_t folder);
    // A screen reader's default action: the open folder's header does
    // nothing while the bar is still.
    void AccessibleHeaderAction(int32_t folder);

    int32_t Open() const { return m_open; }
    int32_t Selected() const { return m_selected; }
    servicebar::Element Pressed() const { return m_pressed; }
    const std::optional<ModelSlide>& Slide() const { return m_slide; }

    // The item-click, folder-opened and header-clicked events the inputs
    // since the last call must have raised, in order.
    std::vector<servicebar::BarEvent> TakeExpected();

private:
    int Distance() const;
    void ClickHeader(int32_t folder);
    void Land();

    int32_t m_folders;
    int m_headerHeight;
    int m_step;
    servicebar::Size m_bar;

    int32_t m_open = 0;
    int32_t m_selected = -1;
    servicebar::Element m_pressed;
    std::optional<ModelSlide> m_slide;
    std::vector<servicebar::BarEvent> m_expected;
};

}  // namespace barfuzz
