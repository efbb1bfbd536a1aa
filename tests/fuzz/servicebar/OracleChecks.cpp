/*
 * Compares a BarState with a ReferenceModel and reports each difference through Require or Fail
 * with a sentence naming what differs. CheckAgainstModel runs the checks in a fixed order: state,
 * the boxes of the layout, the hit and pointer shape at the probe, looks, text colours, then what
 * a screen reader is given. ProbeBoxes feeds CheckEdgeHits, which tests the hit test on and just
 * outside every box edge. Picture takes a snapshot of what the model says is drawn, and
 * CheckRepaintCovers takes two such snapshots and demands that every element that moved or changed
 * its look lies inside the reaction's repaint.
 */
#include "tests/fuzz/servicebar/OracleChecks.h"

#include "servicebar/core/Looks.h"
#include "servicebar/core/ReaderModel.h"
#include "tests/fuzz/servicebar/BarInvariants.h"
#include "tests/fuzz/servicebar/ExpectedReader.h"
#include "tests/fuzz/servicebar/OracleFigures.h"

#include <algorithm>
#include <string>

namespace barfuzz {

using namespace servicebar::core;

namespace {

// Prints a rectangle as left,top,right,bottom for failure messages, so {0,23,120,300} reads
// 0,23,120,300.
std::string Text(const Rect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

std::string Text(Point p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

// The kind is printed as its underlying integer, so a header of folder 2 reads "kind N #2", with N
// the enum's number.
std::string Text(Element e) { return "kind " + std::to_string(static_cast<int>(e.kind)) + " #" + std::to_string(e.index); }

// Compares all four edges exactly, so two empty rectangles at different places are not the same.
bool Same(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// An index of -1, the default, leaves the number out of the message.
void RequireRect(const Rect& actual, const Rect& expected, const char* what, int32_t index = -1) {
    if (Same(actual, expected)) return;
    Fail(std::string(what) + (index >= 0 ? " " + std::to_string(index) : std::string()) + ": the bar has " +
         Text(actual) + ", the rules say " + Text(expected));
}

// The bar's selection, scroll, press and slide must match the model's field for field.
void CheckState(const BarState& bar, const ReferenceModel& model) {
    Require(bar.OpenFolder() == model.Open(), "the open folder is the model's");
    Require(bar.SelectedItem() == model.Selected(), "the selected item is the model's");
    Require(bar.FirstItem() == model.First(), "the first item shown is the model's");
    Require(figures::Same(bar.Pressed(), model.Pressed()), "the pressed element is the model's");
    Require(bar.Slide().has_value() == model.Slide().has_value(), "a slide runs when the model's does");
    // The slide's fields are read only once the bar has one, which the check above ties to the
    // model having one.
    if (bar.Slide()) {
        Require(bar.Slide()->from == model.Slide()->from, "the slide leaves the model's folder");
        Require(bar.Slide()->to == model.Slide()->to, "the slide goes to the model's folder");
        Require(bar.Slide()->offset == model.Slide()->offset, "the slide is as far as the model's");
    }
}

// Every box the bar reports must equal the model's, in the same order and count.
void CheckPlaces(const BarState& bar, const ReferenceModel& model) {
    const BarView& view = bar.View();
    const ExpectedView& expected = model.View();
    Require(view.headers.size() == expected.headers.size(), "one header per folder");
    for (size_t f = 0; f < view.headers.size(); ++f) RequireRect(view.headers[f], expected.headers[f], "header", static_cast<int32_t>(f));

    // Blank gaps are dropped before counting, so only background that shows is compared, stretch
    // by stretch in order.
    std::vector<Rect> ground;
    for (const Rect& g : view.gaps) {
        if (!Blank(g)) ground.push_back(g);
    }
    Require(ground.size() == expected.ground.size(), "the background shows between and below the headers");
    for (size_t i = 0; i < ground.size(); ++i) RequireRect(ground[i], expected.ground[i], "background stretch");

    Require(view.itemFolder == expected.shownFolder, "the items shown are the open folder's, or the closing one's");
    // Items must be live exactly when the model is not sliding, and dead while it slides.
    Require(view.itemsLive == !expected.sliding, "items answer the mouse exactly while nothing slides");
    RequireRect(view.itemArea, expected.itemArea, "item area");

    Require(view.items.size() == expected.labels.size(), "the items from the first shown one on are laid out");
    for (size_t i = 0; i < view.items.size(); ++i) {
        const ExpectedLabel& l = expected.labels[i];
        // The laid out items must be the model's item numbers in the same order, and each failure
        // is tagged with the item number rather than its place in the list.
        Require(view.items[i].item == l.item, "items in order from the first shown");
        RequireRect(view.items[i].label, l.label, "label box of item", l.item);
        RequireRect(view.items[i].textRect, l.text, "line box of item", l.item);
    }

    // An arrow's box is compared only while both say it shows.
    Require(view.upArrow == expected.upArrow.has_value(), "the up arrow shows exactly while items are hidden above");
    if (view.upArrow) RequireRect(view.upArrowRect, *expected.upArrow, "up arrow");
    Require(view.downArrow == expected.downArrow.has_value(),
            "the down arrow shows exactly while items are hidden below");
    if (view.downArrow) RequireRect(view.downArrowRect, *expected.downArrow, "down arrow");
}

// The pointer shape follows the expected element, not the bar's, so a hand is required over a
// header and an arrow over anything else, outside the bar too.
void CheckHitAt(const BarState& bar, const ReferenceModel& model, Point p) {
    const Element actual = bar.HitTest(p);
    const Element expected = model.Hit(p);
    if (!figures::Same(actual, expected)) Fail("the point " + Text(p) + " hits " + Text(actual) + ", the rules say " + Text(expected));
    const PointerShape shape = expected.kind == ElementKind::Header ? PointerShape::Hand : PointerShape::Arrow;
    if (PointerShapeAt(bar, p) != shape) Fail("the pointer at " + Text(p) + " is not a hand exactly over a header");
}

// A header lit or pressed shows the hover colour, a pressed one drawn as a
// hovered one; else the open folder's header its own colour, the rest theirs.
Colour ExpectedHeaderColour(const ReferenceModel& model, const BarColours& c, int32_t folder) {
    if (model.LookOfHeader(folder) != HeaderLook::Normal) return c.crFolderTextHoverColor;
    return folder == model.Open() ? c.crFolderSelTextColor : c.crFolderTextColor;
}

// A label lit or held pressed shows the hover colour, the selected one its own, the rest the item colour.
Colour ExpectedItemColour(const ReferenceModel& model, const BarColours& c, int32_t item) {
    const ItemLook look = model.LookOfItem(item);
    if (look == ItemLook::Hover || look == ItemLook::Pressed) return c.crItemTextHoverColor;
    return look == ItemLook::Selected ? c.crItemSelTextColor : c.crItemTextColor;
}

void CheckTextColours(const BarState& bar, const ReferenceModel& model) {
    // The marked table gives every key its own red value, so a label drawn in another key's colour
    // cannot match by chance.
    const BarColours c = figures::MarkedColours();
    const int32_t folders = static_cast<int32_t>(model.Content().size());
    for (int32_t f = 0; f < folders; ++f) {
        if (!figures::Same(HeaderTextColour(bar, c, f), ExpectedHeaderColour(model, c, f)))
            Fail("header " + std::to_string(f) + " label is not in the colour of its look");
    }
    // Only the shown folder's items are checked, which while sliding may be the closing folder;
    // every item counts, including those scrolled out of sight.
    const int32_t shown = model.View().shownFolder;
    const int32_t items = static_cast<int32_t>(model.Content()[static_cast<size_t>(shown)].items.size());
    for (int32_t i = 0; i < items; ++i) {
        if (!figures::Same(ItemTextColour(bar, c, i), ExpectedItemColour(model, c, i)))
            Fail("item " + std::to_string(i) + " label is not in the colour of its look");
    }
}

// Looks are compared for every header and for every item of the shown folder, seen or not.
void CheckLooks(const BarState& bar, const ReferenceModel& model) {
    const int32_t folders = static_cast<int32_t>(model.Content().size());
    for (int32_t f = 0; f < folders; ++f) {
        if (bar.LookOfHeader(f) != model.LookOfHeader(f))
            Fail("header " + std::to_string(f) + " does not look as the pointer and the press say");
    }
    const int32_t shown = model.View().shownFolder;
    const int32_t items = static_cast<int32_t>(model.Content()[static_cast<size_t>(shown)].items.size());
    for (int32_t i = 0; i < items; ++i) {
        if (bar.LookOfItem(i) != model.LookOfItem(i)) {
            Fail("item " + std::to_string(i) + " looks " + std::to_string(static_cast<int>(bar.LookOfItem(i))) +
                 ", the rules say " + std::to_string(static_cast<int>(model.LookOfItem(i))));
        }
        Require(bar.ItemClickable(i) == model.ItemClickable(i), "an item answers a click exactly when its label shows");
    }
    // Both arrows are checked even when not shown; a hidden arrow must then not read as pressed.
    for (ElementKind arrow : {ElementKind::ScrollUp, ElementKind::ScrollDown}) {
        Require(bar.ArrowPressed(arrow) == model.ArrowPressed(arrow),
                "an arrow looks pressed exactly while held with the pointer over it");
    }
    Require(figures::Same(bar.Hot(), model.Hot()), "the element under the pointer is lit unless a press is held");
}

// A reader finds each child by its number and each number by its child: the
// place in reading order from 1, 0 for the bar itself, no child for any other.
void CheckNumbering(const std::vector<AccessibleChild>& actual, const std::vector<AccessibleChild>& expected) {
    // Child i in reading order must carry number i+1 and that number must lead back to it: with 3
    // headers and 2 items, numbers 1 to 5 name them and 6 names nothing.
    for (size_t i = 0; i < expected.size(); ++i) {
        const int32_t id = static_cast<int32_t>(i) + 1;
        Require(AccessibleChildId(actual, expected[i].element) == id, "a child's number is its place in reading order");
        const AccessibleChild* child = AccessibleChildAt(actual, id);
        Require(child != nullptr && figures::Same(child->element, expected[i].element), "a number names its child");
    }
    const int32_t past = static_cast<int32_t>(expected.size()) + 1;
    Require(!AccessibleChildAt(actual, figures::kBarItself) && !AccessibleChildAt(actual, past) &&
                !AccessibleChildAt(actual, -1),
            "the bar itself and numbers past the last child name no child");
    // Empty space and the two arrows are no children, so their number is the bar's own, 0.
    for (const servicebar::core::Element e : {figures::Nothing(), figures::UpArrow(), figures::DownArrow()})
        Require(AccessibleChildId(actual, e) == figures::kBarItself, "what is no child is the bar itself");
}

void CheckReader(const BarState& bar, const ReferenceModel& model, Point probe) {
    const std::vector<AccessibleChild> actual = AccessibleChildren(bar);
    const std::vector<AccessibleChild> expected = ExpectedChildren(model);
    Require(actual.size() == expected.size(), "one child per header and per item of the folder shown");
    for (size_t i = 0; i < actual.size(); ++i) {
        const AccessibleChild& a = actual[i];
        const AccessibleChild& e = expected[i];
        // Each child reports only its first difference, tested in this order: place in reading
        // order, name, role, states, location, default action.
        const char* broken = nullptr;
        if (!figures::Same(a.element, e.element) || a.folder != e.folder) broken = "is not in reading order";
        else if (a.name != e.name) broken = "does not read its label";
        else if (a.role != e.role) broken = "has another role";
        else if (!SameStates(a.states, e.states)) broken = "has other states than the painting shows";
        else if (!Same(a.location, e.location)) broken = "is not where its element is drawn";
        else if (a.defaultAction != e.defaultAction) broken = "offers an action where a click does nothing, or none where it does";
        if (broken) Fail("accessible child " + std::to_string(i + 1) + " " + broken);
    }
    CheckNumbering(actual, expected);
    const Size size = model.Bar();
    // A reader's hit test is compared only for a probe inside the bar: with a bar 120 wide, the
    // probe (120,5) is skipped.
    if (probe.x >= 0 && probe.y >= 0 && probe.x < size.width && probe.y < size.height) {
        Require(AccessibleHitTest(bar, actual, probe) == ExpectedChildId(expected, model.Hit(probe)),
                "a reader's hit test finds what the pointer is over");
    }
}

// What is left of `area` once `cut` is taken out of it.
std::vector<Rect> Without(const Rect& area, const Rect& cut) {
    // The part of `cut` that lies inside `area`; a blank overlap means they do not meet.
    const Rect overlap{std::max(area.left, cut.left), std::max(area.top, cut.top), std::min(area.right, cut.right),
                       std::min(area.bottom, cut.bottom)};
    if (Blank(overlap)) return {area};
    std::vector<Rect> pieces;
    // Full-width bands above and below the overlap, then side strips only as tall as the overlap,
    // so no pieces overlap: cutting {3,3,6,6} from {0,0,10,10} leaves {0,0,10,3}, {0,6,10,10},
    // {0,3,3,6} and {6,3,10,6}, and a cut that covers the whole area leaves none.
    if (area.top < overlap.top) pieces.push_back(Rect{area.left, area.top, area.right, overlap.top});
    if (overlap.bottom < area.bottom) pieces.push_back(Rect{area.left, overlap.bottom, area.right, area.bottom});
    if (area.left < overlap.left) pieces.push_back(Rect{area.left, overlap.top, overlap.left, overlap.bottom});
    if (overlap.right < area.right) pieces.push_back(Rect{overlap.right, overlap.top, area.right, overlap.bottom});
    return pieces;
}

// Takes each repaint rectangle in turn out of whatever is still uncovered; the target is covered
// when no piece with area is left. With no repaint rectangles only a blank target counts as
// covered.
bool Covered(const Rect& target, const std::vector<Rect>& repaint) {
    std::vector<Rect> left{target};
    for (const Rect& cut : repaint) {
        std::vector<Rect> next;
        for (const Rect& piece : left) {
            for (const Rect& rest : Without(piece, cut)) next.push_back(rest);
        }
        left.swap(next);
    }
    for (const Rect& piece : left) {
        if (!Blank(piece)) return false;
    }
    return true;
}

// Identity by kind, folder and index alone, so the same element is found in both pictures whatever
// its place or look.
bool SameThing(const Drawn& a, const Drawn& b) { return a.kind == b.kind && a.folder == b.folder && a.index == b.index; }

const Drawn* Find(const std::vector<Drawn>& picture, const Drawn& like) {
    for (const Drawn& d : picture) {
        if (SameThing(d, like)) return &d;
    }
    return nullptr;
}

void RequireRepainted(const Drawn& d, const Reaction& r, const char* when) {
    // A blank place is off the bar, since Picture clips to it, and so needs no repaint.
    if (Blank(d.place) || Covered(d.place, r.repaint)) return;
    Fail(std::string("an element that changed is not repainted ") + when + ": kind " +
         std::to_string(static_cast<int>(d.kind)) + " #" + std::to_string(d.index) + " of folder " +
         std::to_string(d.folder) + " at " + Text(d.place));
}

}  // namespace

// The probe is the pointer's last point, so the hit it checks is the one a real user would see.
void CheckAgainstModel(const BarState& bar, const ReferenceModel& model, Point probe) {
    CheckState(bar, model);
    CheckPlaces(bar, model);
    CheckHitAt(bar, model, probe);
    CheckLooks(bar, model);
    CheckTextColours(bar, model);
    CheckReader(bar, model, probe);
}

std::vector<Rect> ProbeBoxes(const ReferenceModel& model) {
    const ExpectedView& v = model.View();
    std::vector<Rect> boxes = v.headers;
    // While sliding, labels hit nothing: leaving them out also tells a
    // sliding layout from the still one it started as.
    for (const ExpectedLabel& l : v.labels) {
        if (!v.sliding && !Blank(l.shown)) boxes.push_back(l.shown);
    }
    if (v.upArrow) boxes.push_back(*v.upArrow);
    if (v.downArrow) boxes.push_back(*v.downArrow);
    boxes.push_back(v.itemArea);
    // The whole bar is a box too, so the pixels just outside the bar are probed.
    boxes.push_back(Rect{0, 0, model.Bar().width, model.Bar().height});
    return boxes;
}

// Thirteen points per box: its four inside corners and centre, and one pixel outside each corner
// both across and down. Rectangles end before right and bottom, so for {0,0,120,23} the point
// (119,22) is inside and (120,22) and (119,23) are outside.
void CheckEdgeHits(const BarState& bar, const ReferenceModel& model, const std::vector<Rect>& boxes) {
    for (const Rect& r : boxes) {
        const int l = r.left, t = r.top, ri = r.right, b = r.bottom;
        for (Point p : {Point{l, t}, Point{ri - 1, t}, Point{l, b - 1}, Point{ri - 1, b - 1},
                        Point{(l + ri) / 2, (t + b) / 2}, Point{l - 1, t}, Point{l, t - 1}, Point{ri, t},
                        Point{ri - 1, t - 1}, Point{l - 1, b - 1}, Point{l, b}, Point{ri, b - 1}, Point{ri - 1, b}}) {
            CheckHitAt(bar, model, p);
        }
    }
}

std::vector<Drawn> Picture(const ReferenceModel& model) {
    const ExpectedView& v = model.View();
    std::vector<Drawn> picture;
    // Only what lies on the bar is on screen.
    const Rect bar{0, 0, model.Bar().width, model.Bar().height};
    // Clips a box to the bar; a box wholly off the bar becomes an empty Rect, so all such boxes
    // compare equal.
    auto onBar = [&bar](const Rect& r) {
        const Rect clipped{std::max(r.left, bar.left), std::max(r.top, bar.top), std::min(r.right, bar.right),
                           std::min(r.bottom, bar.bottom)};
        return Blank(clipped) ? Rect{} : clipped;
    };
    for (size_t f = 0; f < v.headers.size(); ++f) {
        const int32_t folder = static_cast<int32_t>(f);
        // A header's index is its folder number, and its look is stored as the enum's number.
        picture.push_back(Drawn{ElementKind::Header, folder, folder, onBar(v.headers[f]),
                                static_cast<int>(model.LookOfHeader(folder))});
    }
    // The item area is kind None with index -1 and carries the shown folder, so a change of shown
    // folder counts as the area changing and needs a repaint.
    picture.push_back(Drawn{ElementKind::None, v.shownFolder, -1, onBar(v.itemArea), 0});
    for (const ExpectedLabel& l : v.labels) {
        // A label's place is its `shown` box, the part in sight, not the whole label.
        picture.push_back(Drawn{ElementKind::Item, v.shownFolder, l.item, onBar(l.shown), static_cast<int>(model.LookOfItem(l.item))});
    }
    if (v.upArrow)
        picture.push_back(Drawn{ElementKind::ScrollUp, -1, -1, onBar(*v.upArrow), model.ArrowPressed(ElementKind::ScrollUp)});
    if (v.downArrow) {
        picture.push_back(
            Drawn{ElementKind::ScrollDown, -1, -1, onBar(*v.downArrow), model.ArrowPressed(ElementKind::ScrollDown)});
    }
    return picture;
}

void CheckRepaintCovers(const std::vector<Drawn>& before, const std::vector<Drawn>& after, const Reaction& r) {
    // A full repaint covers every change, so nothing is checked.
    if (r.repaintAll) return;
    // An element that vanished, moved or changed its look must be repainted where it was; the loop
    // below requires the same where it now is, which catches elements that appeared.
    for (const Drawn& was : before) {
        const Drawn* now = Find(after, was);
        if (!now || !Same(now->place, was.place) || now->look != was.look) RequireRepainted(was, r, "where it was");
    }
    for (const Drawn& now : after) {
        const Drawn* was = Find(before, now);
        if (!was || !Same(was->place, now.place) || was->look != now.look) RequireRepainted(now, r, "where it is now");
    }
}

}  // namespace barfuzz
