#include "tests/fuzz/servicebar/ReferenceModel.h"

#include <algorithm>
#include <utility>

namespace barfuzz {

using servicebar::BarEvent;
using servicebar::BarEventKind;
using servicebar::Element;
using servicebar::ElementKind;
using servicebar::kNothing;

int ReferenceModel::Distance() const {
    // The headers travel the height of the item area: the bar less all headers.
    return std::max(0, m_bar.height - m_folders * m_headerHeight);
}

void ReferenceModel::Press(Element hit) { m_pressed = hit; }

void ReferenceModel::DoublePress(Element hit) {
    if (hit.kind != ElementKind::Item) {
        Press(hit);
        return;
    }
    m_pressed = kNothing;
}

void ReferenceModel::Release(Element hit) {
    const Element pressed = m_pressed;
    m_pressed = kNothing;
    if (pressed.kind == ElementKind::Item && hit == pressed) {
        m_selected = pressed.index;
        m_expected.push_back(BarEvent{BarEventKind::ItemClicked, m_open, pressed.index});
    } else if (pressed.kind == ElementKind::Header && hit.kind == ElementKind::Header) {
        ClickHeader(hit.index);
    }
}

void ReferenceModel::ClickHeader(int32_t folder) {
    m_expected.push_back(BarEvent{BarEventKind::FolderHeaderClicked, folder, -1});
    if (m_slide) {
        if (m_slide->to == folder) return;
        Land();
    }
    if (folder == m_open) return;
    m_slide = ModelSlide{folder, 0};
    if (m_step <= 0 || Distance() == 0) Land();
}

void ReferenceModel::Land() {
    m_open = m_slide->to;
    m_slide.reset();
    m_selected = -1;
    m_expected.push_back(BarEvent{BarEventKind::FolderOpened, m_open, -1});
}

void ReferenceModel::Tick() {
    if (!m_slide) return;
    m_slide->offset = std::min(m_slide->offset + m_step, Distance());
    if (m_slide->offset >= Distance()) Land();
}

void ReferenceModel::Resize(servicebar::Size bar) {
    m_bar = bar;
    if (m_slide) m_slide->offset = std::min(m_slide->offset, Distance());
}

void ReferenceModel::ActivateItem(int32_t item, bool visible) {
    if (m_slide || !visible) return;
    m_selected = item;
    m_expected.push_back(BarEvent{BarEventKind::ItemClicked, m_open, item});
}

void ReferenceModel::ActivateHeader(int32_t folder) {
    if (folder < 0 || folder >= m_folders) return;
    ClickHeader(folder);
}

void ReferenceModel::AccessibleHeaderAction(int32_t folder) {
    if (!m_slide && folder == m_open) return;
    ClickHeader(folder);
}

std::vector<BarEvent> ReferenceModel::TakeExpected() { return std::exchange(m_expected, {}); }

}  // namespace barfuzz
