// A long, seeded stream of random real input over the program's window and
// the desktop around it: moves, clicks, double-clicks, drags, right clicks,
// wheel turns, keys (none that closes the window) and header clicks in the
// middle of slides. Afterwards the program must answer at once, show one
// open folder as it always does, have handed over only its own links, each
// for an item click that was completed on that item, and end with 0 on Esc.
//
// The seeds are fixed so a failure can be replayed; VELMORA_RANDOM_SEEDS
// (comma-separated) runs others.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "servicebar/win32/ServiceBar.h"
#include "tests/windows/endtoend/MessageWatch.h"
#include "tests/windows/endtoend/RandomStream.h"
#include "tests/windows/endtoend/RunningVelmora.h"

using namespace harness;
using namespace endtoend;

namespace {

constexpr int kSteps = 2000;
// Ground in every folder's item area, left of every label: a click there
// changes nothing.
constexpr POINT kBareGround{60, 250};

std::vector<uint32_t> Seeds() {
    std::vector<uint32_t> seeds;
    if (const char* text = std::getenv("VELMORA_RANDOM_SEEDS")) {
        std::stringstream in(text);
        std::string one;
        while (std::getline(in, one, ',')) {
            if (!one.empty()) seeds.push_back(static_cast<uint32_t>(std::strtoul(one.c_str(), nullptr, 10)));
        }
    }
    if (seeds.empty()) seeds = {20261211u, 7u};
    return seeds;
}

bool Inside(const RECT& r, int32_t x, int32_t y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Every item-click event the bar raised, checked against the left-button
// messages it received before it: the last release, and the press before
// that (a plain press, not the second of a double-click), both on the
// clicked item's label. Returns what is wrong, one line each.
std::string ClicksNotCompletedOnTheirItem(const std::vector<WatchedMessage>& messages) {
    std::string wrong;
    for (size_t k = 0; k < messages.size(); ++k) {
        const WatchedMessage& click = messages[k];
        if (click.message != servicebar::win32::ServiceBar::kItemClickMessage) continue;
        const std::string which = "item click (" + std::to_string(click.a) + ", " + std::to_string(click.b) + ")";
        if (!IsItem(click.a, click.b)) {
            wrong += which + " names no item\n";
            continue;
        }
        const RECT& box = Item(click.a, click.b).labelBox;
        size_t up = k;
        while (up > 0 && messages[up - 1].message != WM_LBUTTONUP) --up;
        size_t down = up > 0 ? up - 1 : 0;
        while (down > 0 && messages[down - 1].message != WM_LBUTTONDOWN && messages[down - 1].message != WM_LBUTTONDBLCLK) {
            --down;
        }
        if (up == 0 || down == 0) {
            wrong += which + " with no press and release before it\n";
            continue;
        }
        const WatchedMessage& release = messages[up - 1];
        const WatchedMessage& press = messages[down - 1];
        if (press.message != WM_LBUTTONDOWN) wrong += which + " raised by the second press of a double-click\n";
        if (!Inside(box, press.a, press.b) || !Inside(box, release.a, release.b)) {
            wrong += which + " pressed at " + std::to_string(press.a) + "," + std::to_string(press.b) +
                     " and released at " + std::to_string(release.a) + "," + std::to_string(release.b) +
                     ", not both on its label\n";
        }
    }
    return wrong;
}

// Differences between two pictures of the bar outside the given boxes.
int DifferencesOutside(const ScreenImage& a, const ScreenImage& b, const std::vector<RECT>& boxes) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
    int count = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const bool excluded = std::any_of(boxes.begin(), boxes.end(), [&](const RECT& r) { return Inside(r, x, y); });
            if (!excluded && a.At(x, y) != b.At(x, y)) ++count;
        }
    }
    return count;
}

class RandomInput : public testing::TestWithParam<uint32_t> {};

}  // namespace

TEST_P(RandomInput, LeavesTheProgramAnsweringConsistentAndOnlyItsOwnLinksHandedOver) {
    const uint32_t seed = GetParam();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (replay with VELMORA_RANDOM_SEEDS=" + std::to_string(seed) + ")");
    RecordProperty("seed", std::to_string(seed));
    RunningVelmora velmora;
    ASSERT_TRUE(velmora.Ok());

    // How each folder looks, open and still, before anything random happens.
    std::map<int32_t, ScreenImage> still;
    for (int32_t folder : {1, 2, 3, 4, 5, 0}) {
        ASSERT_TRUE(velmora.Open(folder));
        still[folder] = velmora.StillPicture();
    }

    MessageWatch watch(velmora.Bar());
    ASSERT_TRUE(watch.Ok()) << "could not watch the bar's messages";
    ClearHandovers();
    RandomStream stream(velmora, seed);
    for (int step = 0; step < kSteps && velmora.Process().IsRunning(); ++step) stream.Step();
    stream.ReleaseAll();
    RecordProperty("input_events", std::to_string(stream.InputEvents()));
    const std::string recent = "the stream's last steps:\n" + stream.Recent();
    ASSERT_TRUE(velmora.Process().IsRunning()) << "the program ended during the stream\n" << recent;
    EXPECT_GE(stream.InputEvents(), kSteps);

    DWORD_PTR ignored = 0;
    EXPECT_NE(SendMessageTimeoutW(velmora.Window(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &ignored), 0)
        << "the window does not answer\n" << recent;

    // One folder open, still, looking as it did before; only its labels may
    // differ (the last one clicked keeps its selected colour).
    const ScreenImage after = velmora.StillPicture();
    const int32_t open = ShownFolder(after);
    ASSERT_NE(open, -1) << "the bar shows no open folder at rest\n" << recent;
    std::vector<RECT> labels;
    for (const ItemFacts& item : kItems) {
        if (item.folder == open) labels.push_back(item.labelBox);
    }
    EXPECT_EQ(DifferencesOutside(still[open], after, labels), 0)
        << PictureDifference(still[open], after, "random-" + std::to_string(seed)) << "\n" << recent;
    for (const RECT& label : labels) {
        EXPECT_LT(after.Count(kGrey, label), (label.right - label.left) * (label.bottom - label.top))
            << "a label of the open folder is not shown";
    }

    // Every link handed over is one of the program's, for an item click
    // completed on that item, and each such click handed over its link.
    const std::vector<WatchedMessage> messages = watch.Messages();
    std::vector<std::string> expected = LinksOfItemClicks(messages);
    RecordProperty("item_clicks", std::to_string(expected.size()));
    std::cout << "seed " << seed << ": " << stream.InputEvents() << " input events, " << expected.size()
              << " item clicks\n";
    EXPECT_FALSE(expected.empty()) << "the stream completed no item click: it tested little";
    EXPECT_EQ(ClicksNotCompletedOnTheirItem(messages), "");
    std::vector<std::string> handed = WaitForHandovers(expected.size(), 20000);
    WaitForRecordersToEnd(velmora.Bar(), 20000);
    handed = ReadHandovers();
    std::sort(expected.begin(), expected.end());
    std::sort(handed.begin(), handed.end());
    EXPECT_EQ(handed, expected) << "the links handed over differ from the item clicks";

    // Away to another folder and back: exactly the picture of a fresh start.
    const int32_t other = (open + 1) % kFolderCount;
    for (const auto& [from, to] : {std::pair{open, other}, std::pair{other, open}}) {
        const POINT header = velmora.HeaderPoint(from, to);
        Click(header.x, header.y);
        ASSERT_TRUE(velmora.WaitForFolder(to)) << "folder " << to << " did not open";
    }
    EXPECT_EQ(PictureDifference(still[open], velmora.StillPicture(), "random-back-" + std::to_string(seed)), "");

    const POINT ground = velmora.OnScreen(kBareGround.x, kBareGround.y);
    Click(ground.x, ground.y);
    EXPECT_EQ(velmora.CloseWithEscape(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Stream, RandomInput, testing::ValuesIn(Seeds()),
                         [](const testing::TestParamInfo<uint32_t>& info) {
                             return "Seed" + std::to_string(info.param);
                         });
