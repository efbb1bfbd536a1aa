// Fuzz target: the service bar's pure part (state, layout, accessible tree)
// driven by a decoded stream of mouse, timer, size and screen-reader inputs,
// with the bar's rules and an independent model of its state table checked
// after every step.

#include "links/core/LinkTable.h"
#include "servicebar/core/ReaderModel.h"
#include "servicebar/core/BarState.h"
#include "tests/fuzz/servicebar/BarInvariants.h"
#include "tests/fuzz/servicebar/FuzzInput.h"
#include "tests/fuzz/servicebar/ReferenceModel.h"
#include "tests/unit/servicebar/FakeMeasure.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <string>

namespace barfuzz {
namespace {

using namespace servicebar;

// The longest stream one input drives; keeps single runs short.
constexpr int kMaxSteps = 400;

class Session {
public:
    explicit Session(const BarSetup& setup)
        : m_kind(setup.content),
          m_settings(ServiceSettings()),
          m_bar(MakeContent(setup.content), m_settings, setup.size, servicebar::testing::Measurer()),
          m_model(static_cast<int32_t>(m_bar.Content().size()), m_settings.headerHeight, m_settings.slideStep,
                  setup.size) {
        Require(m_bar.OpenFolder() == 0 && m_bar.SelectedItem() == -1,
                "the bar starts with folder 0 open, nothing selected");
        m_children = AccessibleChildren(m_bar);
        CheckAll(Reaction{}, Op::Count);
    }

    void Step(ByteReader& in) {
        Op op = static_cast<Op>(in.Byte() % static_cast<uint8_t>(Op::Count));
        if (m_trace) std::fprintf(stderr, "step: op %d\n", static_cast<int>(op));
        Element pressedBefore = m_bar.Pressed();
        std::optional<SlidePosition> slideBefore = m_bar.Slide();
        Reaction r;
        switch (op) {
        case Op::Press:
        case Op::DoublePress:
        case Op::Move:
        case Op::Release:
        case Op::RightPress:
        case Op::RightRelease: {
            const Point p = ReadPoint(in, m_bar.View(), m_bar.BarSize(), m_last);
            r = Pointer(op, p);
            break;
        }
        case Op::Click: {
            const Point p = ReadPoint(in, m_bar.View(), m_bar.BarSize(), m_last);
            const Reaction press = Pointer(Op::Press, p);
            CheckCapture(Op::Press, pressedBefore, press);
            Apply(press, Op::Press);
            Check(Op::Press);
            pressedBefore = m_bar.Pressed();
            op = Op::Release;
            r = Pointer(op, p);
            break;
        }
        case Op::Leave:
            m_platform.pointer.reset();
            r = m_bar.Leave();
            break;
        case Op::CaptureLost:
            // The platform says so only to the window that held the capture.
            if (!m_platform.captured) return;
            m_platform.captured = false;
            m_model.CaptureLost();
            r = m_bar.CaptureLost();
            break;
        case Op::Tick:
            // The platform also delivers a tick already queued when the timer stops.
            m_model.Tick();
            r = m_bar.SlideTick();
            CheckTick(slideBefore, r);
            break;
        case Op::TicksToLanding: {
            const int limit = in.Byte() % 40;
            for (int i = 0; i < limit && m_platform.timerRunning; ++i) {
                slideBefore = m_bar.Slide();
                m_model.Tick();
                Reaction tick = m_bar.SlideTick();
                CheckTick(slideBefore, tick);
                Apply(tick, Op::Tick);
                Check(Op::Tick);
            }
            return;
        }
        case Op::Resize: {
            const Size size = ReadSize(in);
            if (m_trace) std::fprintf(stderr, "  to %d x %d\n", size.width, size.height);
            m_model.Resize(size);
            m_bar.Resize(size, servicebar::testing::Measurer());
            break;
        }
        case Op::ActivateItem: {
            const int32_t item = static_cast<int32_t>(in.Byte() % 20) - 2;
            m_model.ActivateItem(item, !ElementRect(m_bar.View(), ItemElement(item)).IsEmpty());
            r = m_bar.ActivateItem(item);
            break;
        }
        case Op::ActivateHeader: {
            const int32_t folder = static_cast<int32_t>(in.Byte() % 10) - 2;
            m_model.ActivateHeader(folder);
            r = m_bar.ActivateHeader(folder);
            break;
        }
        case Op::AccessibleAction: {
            const int32_t id = static_cast<int32_t>(in.Byte() % 30) - 2;
            const std::vector<AccessibleChild> children = AccessibleChildren(m_bar);
            const AccessibleChild* child = AccessibleChildAt(children, id);
            if (child && child->element.kind == ElementKind::Header)
                m_model.AccessibleHeaderAction(child->element.index);
            if (child && child->element.kind == ElementKind::Item) {
                m_model.ActivateItem(child->element.index, !child->location.IsEmpty());
            }
            r = DoAccessibleDefaultAction(m_bar, id);
            break;
        }
        case Op::Count:
            return;
        }
        CheckCapture(op, pressedBefore, r);
        Apply(r, op);
        Check(op);
    }

private:
    Reaction Pointer(Op op, Point p) {
        const Element hit = m_bar.HitTest(p);
        if (m_trace)
            std::fprintf(stderr, "  at %d,%d hits kind %d index %d\n", p.x, p.y, static_cast<int>(hit.kind), hit.index);
        m_last = p;
        m_platform.pointer = p;
        switch (op) {
        case Op::Press:
            m_model.Press(hit);
            return m_bar.Press(p);
        case Op::DoublePress:
            m_model.DoublePress(hit);
            return m_bar.DoublePress(p);
        case Op::Move:
            return m_bar.Move(p);
        case Op::Release:
            m_model.Release(hit);
            return m_bar.Release(p);
        case Op::RightPress:
            return m_bar.RightPress(p);
        case Op::RightRelease:
            return m_bar.RightRelease(p);
        default:
            return Reaction{};
        }
    }

    // The capture is taken only by a press on an element, and given back by
    // whatever ends the press.
    void CheckCapture(Op op, Element pressedBefore, const Reaction& r) {
        if (r.capture == CaptureRequest::Take) {
            Require(op == Op::Press || op == Op::DoublePress, "only a press takes the capture");
            Require(m_bar.Pressed() != kNothing, "the capture is taken only by a press on an element");
        }
        if (pressedBefore != kNothing && m_bar.Pressed() == kNothing && op != Op::CaptureLost) {
            Require(r.capture == CaptureRequest::Release, "a press that ends gives the capture back");
        }
    }

    void CheckTick(const std::optional<SlidePosition>& before, const Reaction& r) {
        const int distance =
            SlideDistance(m_bar.BarSize(), static_cast<int>(m_bar.Content().size()), m_settings.headerHeight);
        if (!before) {
            Require(r.events.empty() && r.repaint.empty() && !r.repaintAll, "a tick with no slide changes nothing");
            return;
        }
        if (m_bar.Slide()) {
            Require(m_bar.Slide()->offset == before->offset + m_settings.slideStep, "a slide moves by the slide step");
            Require(m_bar.Slide()->offset < distance, "a slide that has arrived has landed");
        }
        ++m_ticks;
        const int needed = (m_slideDistance + m_settings.slideStep - 1) / m_settings.slideStep;
        if (!m_resizedInSlide) Require(m_ticks <= needed, "a slide ends within the ticks its distance needs");
    }

    void Apply(const Reaction& r, Op op) {
        CheckRepaints(m_bar, r);
        std::vector<BarEvent> tableEvents;
        int itemClicks = 0;
        for (const BarEvent& e : r.events) {
            switch (e.kind) {
            case BarEventKind::ItemClicked:
                ++itemClicks;
                Require(op == Op::Release || op == Op::ActivateItem || op == Op::AccessibleAction,
                        "an item click comes only from a release or an assistive activation");
                if (m_kind == ContentKind::Service) {
                    Require(links::FindLink(e.folder, e.item) != nullptr, "every item click names a row of the link table");
                }
                tableEvents.push_back(e);
                break;
            case BarEventKind::FolderOpened:
            case BarEventKind::FolderHeaderClicked:
                tableEvents.push_back(e);
                break;
            case BarEventKind::ItemDoubleClicked:
                Require(op == Op::DoublePress, "a double-click event comes only from a second press");
                break;
            case BarEventKind::FolderHeaderRightClicked:
            case BarEventKind::ItemRightClicked:
                Require(op == Op::RightRelease, "right-click events come only from a right release");
                break;
            }
        }
        Require(itemClicks <= 1, "at most one item click per input");
        const std::vector<BarEvent> expected = m_model.TakeExpected();
        Require(tableEvents == expected, "the events are those of the state table");

        switch (r.slideTimer) {
        case TimerRequest::Start:
            m_platform.timerRunning = true;
            m_slideDistance =
                SlideDistance(m_bar.BarSize(), static_cast<int>(m_bar.Content().size()), m_settings.headerHeight);
            m_ticks = 0;
            m_resizedInSlide = false;
            break;
        case TimerRequest::Stop:
            m_platform.timerRunning = false;
            break;
        case TimerRequest::Keep:
            break;
        }
        if (op == Op::Resize && m_bar.Slide()) m_resizedInSlide = true;

        switch (r.capture) {
        case CaptureRequest::Take:
            m_platform.captured = true;
            break;
        case CaptureRequest::Release:
            if (m_platform.captured) {
                m_platform.captured = false;
                // Giving the capture up tells the window it lost it, at once.
                const Reaction echo = m_bar.CaptureLost();
                Require(echo.events.empty() && echo.capture == CaptureRequest::Keep,
                        "the capture's own return changes nothing");
            }
            break;
        case CaptureRequest::Keep:
            break;
        }
    }

    void Check(Op) {
        CheckLayout(m_bar);
        CheckState(m_bar, m_platform);
        CheckAccessibleTree(m_bar);
        std::vector<AccessibleChild> children = AccessibleChildren(m_bar);
        CheckAnnouncements(m_children, children);
        m_children = std::move(children);
        Require(m_bar.OpenFolder() == m_model.Open(), "the open folder is the model's");
        Require(m_bar.SelectedItem() == m_model.Selected(), "the selected item is the model's");
        Require(m_bar.Pressed() == m_model.Pressed(), "the pressed element is the model's");
        Require(m_bar.Slide().has_value() == m_model.Slide().has_value(), "a slide runs when the model's does");
        if (m_bar.Slide()) {
            Require(m_bar.Slide()->to == m_model.Slide()->to, "the slide goes to the model's folder");
            Require(m_bar.Slide()->offset == m_model.Slide()->offset, "the slide is as far as the model's");
        }
    }

    void CheckAll(const Reaction& r, Op op) {
        Apply(r, op);
        Check(op);
    }

    // VELMORA_FUZZ_TRACE=1 lists each input as it is decoded, for reading a finding.
    bool m_trace = std::getenv("VELMORA_FUZZ_TRACE") != nullptr;
    ContentKind m_kind;
    BarSettings m_settings;
    BarState m_bar;
    ReferenceModel m_model;
    Platform m_platform;
    std::vector<AccessibleChild> m_children;
    Point m_last{150, 100};
    int m_slideDistance = 0;
    int m_ticks = 0;
    bool m_resizedInSlide = false;
};

}  // namespace
}  // namespace barfuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    barfuzz::ByteReader in(data, size);
    barfuzz::Session session(barfuzz::ReadSetup(in));
    for (int step = 0; step < barfuzz::kMaxSteps && !in.AtEnd(); ++step) session.Step(in);
    return 0;
}
