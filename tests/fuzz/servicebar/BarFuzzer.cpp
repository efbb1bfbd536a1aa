// Fuzz target: the service bar's pure part (state, layout, accessible tree)
// driven by a decoded stream of mouse, timer, size and screen-reader inputs.
// After every step the bar is held against a reference model that works out
// from the settings alone where everything lies, what each point hits, how
// everything looks and which events come, and every change on screen must
// lie inside the step's repaint.

#include "links/core/LinkTable.h"
#include "servicebar/core/ReaderModel.h"
#include "servicebar/core/BarState.h"
#include "tests/fuzz/servicebar/BarInvariants.h"
#include "tests/fuzz/servicebar/ExpectedReader.h"
#include "tests/fuzz/servicebar/FuzzInput.h"
#include "tests/fuzz/servicebar/OracleChecks.h"
#include "tests/fuzz/servicebar/OracleFigures.h"
#include "tests/fuzz/servicebar/ReferenceModel.h"
#include "tests/unit/servicebar/FakeMeasure.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <vector>

namespace barfuzz {
namespace {

using namespace servicebar::core;

// The longest stream one input drives; keeps single runs short.
constexpr int kMaxSteps = 400;

// Boxes must match field by field and in the same order.
bool SameBoxes(const std::vector<Rect>& a, const std::vector<Rect>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].left != b[i].left || a[i].top != b[i].top || a[i].right != b[i].right || a[i].bottom != b[i].bottom)
            return false;
    }
    return true;
}

// Events are compared on kind, folder and item only.
bool SameEvents(const std::vector<BarEvent>& a, const std::vector<BarEvent>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || a[i].folder != b[i].folder || a[i].item != b[i].item) return false;
    }
    return true;
}

// Runs the bar and the reference model side by side on the same inputs. It keeps a record of the
// timer and capture that each reaction's requests update, and compares the bar, the record and the
// model after every step.
class Session {
public:
    explicit Session(const BarSetup& setup)
        : m_kind(setup.content),
          m_settings(ServiceSettings()),
          m_bar(MakeContent(setup.content), m_settings, setup.size, servicebar::core::testing::Measurer()),
          m_model(MakeContent(setup.content), figures::kHeaderHeight, figures::kSlideStep, setup.size) {
        // Records the accessibility children before the first Check, so that Check's announcement
        // comparison starts from the initial tree.
        m_children = AccessibleChildren(m_bar);
        Check();
    }

    void Step(ByteReader& in) {
        // The op is taken modulo Op::Count, so every byte value selects a real op and Count itself
        // is never drawn.
        Op op = static_cast<Op>(in.Byte() % static_cast<uint8_t>(Op::Count));
        if (m_trace) std::fprintf(stderr, "step: op %d\n", static_cast<int>(op));
        // The model's picture before the op is what the repaint check compares against.
        std::vector<Drawn> before = Picture(m_model);
        Element pressedBefore = m_bar.Pressed();
        Reaction r;
        switch (op) {
        case Op::Press:
        case Op::DoublePress:
        case Op::Move:
        case Op::Release:
        case Op::RightPress:
        case Op::RightRelease:
            r = Pointer(op, NextPoint(in));
            break;
        // The press and the release are each finished as steps of their own, with the release
        // getting a fresh before-picture and pressed element.
        case Op::Click: {
            const Point p = NextPoint(in);
            Finish(Op::Press, pressedBefore, before, Pointer(Op::Press, p));
            before = Picture(m_model);
            pressedBefore = m_bar.Pressed();
            op = Op::Release;
            r = Pointer(op, p);
            break;
        }
        case Op::Leave:
            m_model.Leave();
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
            break;
        case Op::TicksToLanding: {
            // Up to 39 ticks, stopping once the timer is stopped. Each tick is finished on its
            // own, so the loop returns without the final Finish.
            const int limit = in.Byte() % 40;
            for (int i = 0; i < limit && m_platform.timerRunning; ++i) {
                before = Picture(m_model);
                m_model.Tick();
                Finish(Op::Tick, m_bar.Pressed(), before, m_bar.SlideTick());
            }
            return;
        }
        case Op::Resize: {
            const Size size = ReadSize(in);
            if (m_trace) std::fprintf(stderr, "  to %d x %d\n", size.width, size.height);
            m_model.Resize(size);
            m_bar.Resize(size, servicebar::core::testing::Measurer());
            // The caller repaints the whole bar after a resize.
            r.repaintAll = true;
            break;
        }
        case Op::ActivateItem: {
            // Indices run from -2 to 17, so negative and out-of-range items are exercised.
            const int32_t item = static_cast<int32_t>(in.Byte() % 20) - 2;
            m_model.ActivateItem(item);
            r = m_bar.ActivateItem(item);
            break;
        }
        case Op::ActivateHeader: {
            // Folders run from -2 to 7.
            const int32_t folder = static_cast<int32_t>(in.Byte() % 10) - 2;
            m_model.ActivateHeader(folder);
            r = m_bar.ActivateHeader(folder);
            break;
        }
        case Op::AccessibleAction: {
            // Ids run from -2 to 27. The model acts only on ids 1 through the child count, and
            // children are numbered from 1. The bar is given every id, and the checks that follow
            // require it to agree with the model.
            const int32_t id = static_cast<int32_t>(in.Byte() % 30) - 2;
            const std::vector<AccessibleChild> children = ExpectedChildren(m_model);
            if (id >= 1 && id <= static_cast<int32_t>(children.size()))
                m_model.ReaderAction(children[static_cast<size_t>(id) - 1].element);
            r = DoAccessibleDefaultAction(m_bar, id);
            break;
        }
        case Op::Count:
            return;
        }
        Finish(op, pressedBefore, before, r);
    }

private:
    // The next point, chosen around what the rules say the bar shows now.
    Point NextPoint(ByteReader& in) {
        // Candidate boxes are the model's headers, labels, the arrows when shown, and the item
        // area, so that chosen points fall on and around what the bar shows.
        const ExpectedView& v = m_model.View();
        std::vector<Rect> boxes = v.headers;
        for (const ExpectedLabel& l : v.labels) boxes.push_back(l.label);
        if (v.upArrow) boxes.push_back(*v.upArrow);
        if (v.downArrow) boxes.push_back(*v.downArrow);
        boxes.push_back(v.itemArea);
        return ReadPoint(in, boxes, m_model.Bar(), m_last);
    }

    // Drives the model first and then the bar, with the same point. The point is kept as m_last
    // for the later comparison with the model.
    Reaction Pointer(Op op, Point p) {
        if (m_trace)
            std::fprintf(stderr, "  at %d,%d over kind %d index %d\n", p.x, p.y, static_cast<int>(m_model.Hit(p).kind),
                         m_model.Hit(p).index);
        m_last = p;
        switch (op) {
        case Op::Press:
            m_model.Press(p);
            return m_bar.Press(p);
        case Op::DoublePress:
            m_model.DoublePress(p);
            return m_bar.DoublePress(p);
        case Op::Move:
            m_model.Move(p);
            return m_bar.Move(p);
        case Op::Release:
            m_model.Release(p);
            return m_bar.Release(p);
        case Op::RightPress:
            m_model.RightPress(p);
            return m_bar.RightPress(p);
        case Op::RightRelease:
            m_model.RightRelease(p);
            return m_bar.RightRelease(p);
        default:
            return Reaction{};
        }
    }

    void Finish(Op op, Element pressedBefore, const std::vector<Drawn>& before, const Reaction& r) {
        // CheckCapture runs before Apply, because Apply changes the platform record that the
        // capture rules are judged against.
        CheckCapture(op, pressedBefore, r);
        Apply(r);
        Check();
        CheckRepaintCovers(before, Picture(m_model), r);
    }

    // The capture is taken only by a press on an element, and given back by
    // whatever ends the press.
    void CheckCapture(Op op, Element pressedBefore, const Reaction& r) {
        if (r.capture == CaptureRequest::Take) {
            Require(op == Op::Press || op == Op::DoublePress, "only a press takes the capture");
            Require(!figures::Same(m_bar.Pressed(), figures::Nothing()), "the capture is taken only by a press on an element");
        }
        // A lost capture ends the press without the bar asking to release, so that op is exempt.
        if (!figures::Same(pressedBefore, figures::Nothing()) && figures::Same(m_bar.Pressed(), figures::Nothing()) &&
            op != Op::CaptureLost) {
            Require(r.capture == CaptureRequest::Release, "a press that ends gives the capture back");
        }
    }

    void Apply(const Reaction& r) {
        CheckRepaints(m_bar, r);
        // In service content, every item click must resolve in the link table.
        for (const BarEvent& e : r.events) {
            if (e.kind == BarEventKind::ItemClicked && m_kind == ContentKind::Service)
                Require(links::core::FindLink(e.folder, e.item) != nullptr, "every item click names a row of the link table");
        }
        Require(SameEvents(r.events, m_model.TakeExpected()), "the events are those the rules call for, in order");

        switch (r.slideTimer) {
        case TimerRequest::Start:
            m_platform.timerRunning = true;
            break;
        case TimerRequest::Stop:
            m_platform.timerRunning = false;
            break;
        case TimerRequest::Keep:
            break;
        }
        switch (r.capture) {
        case CaptureRequest::Take:
            m_platform.captured = true;
            break;
        case CaptureRequest::Release:
            // A release request made while nothing is held changes nothing.
            if (m_platform.captured) {
                m_platform.captured = false;
                // Giving the capture up tells the window it lost it, at once.
                m_model.CaptureLost();
                // The bar must take its own release quietly: no events, and no new capture
                // request.
                const Reaction echo = m_bar.CaptureLost();
                Require(echo.events.empty() && echo.capture == CaptureRequest::Keep,
                        "the capture's own return changes nothing");
            }
            break;
        case CaptureRequest::Keep:
            break;
        }
    }

    void Check() {
        if (m_trace) Dump();
        CheckPlatform(m_bar, m_platform);
        CheckAgainstModel(m_bar, m_model, m_last);
        std::vector<Rect> boxes = ProbeBoxes(m_model);
        // Edges are probed only when the boxes differ from those last probed, so an unchanged
        // layout is not probed again.
        if (!SameBoxes(boxes, m_probed)) {
            CheckEdgeHits(m_bar, m_model, boxes);
            m_probed = std::move(boxes);
        }
        std::vector<AccessibleChild> children = AccessibleChildren(m_bar);
        // Announcements are judged by comparing the previous tree with the current one, and the
        // current one then becomes the baseline.
        CheckAnnouncements(m_children, children);
        m_children = std::move(children);
    }

    // Prints the model's and the bar's state on two lines; -1 stands for no slide.
    void Dump() const {
        auto rect = [](const Rect& r) { std::fprintf(stderr, " [%d,%d,%d,%d]", r.left, r.top, r.right, r.bottom); };
        const auto slide = m_model.Slide();
        std::fprintf(stderr, "  model: open %d first %d selected %d slide %d>%d@%d headers", m_model.Open(),
                     m_model.First(), m_model.Selected(), slide ? slide->from : -1, slide ? slide->to : -1,
                     slide ? slide->offset : -1);
        for (const Rect& h : m_model.View().headers) rect(h);
        std::fprintf(stderr, " area");
        rect(m_model.View().itemArea);
        std::fprintf(stderr, "\n  bar:   open %d first %d selected %d slide %d>%d@%d headers", m_bar.OpenFolder(),
                     m_bar.FirstItem(), m_bar.SelectedItem(), m_bar.Slide() ? m_bar.Slide()->from : -1,
                     m_bar.Slide() ? m_bar.Slide()->to : -1, m_bar.Slide() ? m_bar.Slide()->offset : -1);
        for (const Rect& h : m_bar.View().headers) rect(h);
        std::fprintf(stderr, " area");
        rect(m_bar.View().itemArea);
        std::fprintf(stderr, "\n");
    }

    // VELMORA_FUZZ_TRACE=1 lists each input as it is decoded, for reading a finding.
    bool m_trace = std::getenv("VELMORA_FUZZ_TRACE") != nullptr;
    ContentKind m_kind;
    BarSettings m_settings;
    BarState m_bar;
    ReferenceModel m_model;
    Platform m_platform;
    std::vector<AccessibleChild> m_children;
    std::vector<Rect> m_probed;  // the boxes whose edges were last probed
    // This is the starting point for the model comparison until the first pointer op sets it.
    Point m_last{150, 100};
};

}  // namespace
}  // namespace barfuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    barfuzz::ByteReader in(data, size);
    // The setup is decoded from the head of the input; the remaining bytes drive the steps.
    barfuzz::Session session(barfuzz::ReadSetup(in));
    // Steps continue until the bytes run out or the step cap is reached. Every failure surfaces
    // through the checks, so the function always returns 0.
    for (int step = 0; step < barfuzz::kMaxSteps && !in.AtEnd(); ++step) session.Step(in);
    return 0;
}
