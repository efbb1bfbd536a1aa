// A long session on one running program: at least 10,000 input events of
// the random stream (folders opened, labels clicked, slides cut short, drags,
// keys), and every 400 of them a visit to the next folder: opened, the
// pointer resting on a label until its tooltip shows, the label clicked.
// Every 1,000 events the program's GDI objects, USER objects and private
// bytes are counted while it is at rest; once it has warmed up, none of them
// may grow. Every item click must have handed over its link, exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "servicebar/win32/ServiceBar.h"
#include "tests/windows/endtoend/MessageWatch.h"
#include "tests/windows/endtoend/RandomStream.h"
#include "tests/windows/endtoend/ResourceCounts.h"
#include "tests/windows/endtoend/RunningVelmora.h"

using namespace harness;
using namespace endtoend;

namespace {

constexpr uint32_t kSeed = 20261213u;
constexpr int kInputEvents = 10000;
// The stream's pauses at two fifths of a user's pace, so that the whole run
// takes about as long as one random-input test at a user's pace.
constexpr int kPacePercent = 40;
constexpr int kSampleEvery = 1000;
// What the program makes on first use (the tooltip window, the shell's
// objects at the first hand-over, caches of the fonts and the system's
// cursors) is all there after the first thousand events; its heap takes a few
// thousand more to reach the size it keeps.
constexpr int kWarmUpEvents = 4000;
// Private bytes are the pages the program has touched, and its heap still
// takes a page now and then after the warm-up as the mix of what it holds at
// once shifts, and gives none back: in runs of 50,000 events they rose by
// 68 KiB (64-bit) and 64 KiB (32-bit) after 4,000 events, 8 KiB and 4 KiB of
// it in the last 28,000. A leak of 64 bytes per paint passes this fourfold
// within the run.
constexpr uint64_t kPrivateBytesSlack = 128 * 1024;
constexpr int kVisitEvery = 400;

// The events of the stream: at least kInputEvents; VELMORA_LONG_RUN_EVENTS
// asks for a longer run.
int InputEventsWanted() {
    const char* text = std::getenv("VELMORA_LONG_RUN_EVENTS");
    return std::max(kInputEvents, text ? std::atoi(text) : 0);
}

struct Sample {
    int events;
    ResourceCounts counts;
};

std::string Table(const std::vector<Sample>& samples) {
    std::ostringstream out;
    out << "events  GDI  USER (windows, menus, cursors and icons)  private KiB\n";
    for (const Sample& s : samples) {
        const ResourceCounts& c = s.counts;
        out << s.events << "  " << c.gdiObjects << "  " << c.UserObjects() << " (" << c.windows << ", " << c.menus
            << ", " << c.cursorsAndIcons << ")  " << c.privateBytes / 1024 << "\n";
    }
    return out.str();
}

// What grew after the warm-up, one line each; empty when nothing did.
std::string Growth(const std::vector<Sample>& samples) {
    const auto warm = std::find_if(samples.begin(), samples.end(),
                                   [](const Sample& s) { return s.events >= kWarmUpEvents; });
    if (warm == samples.end()) return "no sample after the warm-up\n";
    std::string grown;
    for (auto s = warm + 1; s != samples.end(); ++s) {
        const ResourceCounts& a = warm->counts;
        const ResourceCounts& b = s->counts;
        const std::string at = " at " + std::to_string(s->events) + " events, from " + std::to_string(warm->events);
        if (b.gdiObjects > a.gdiObjects) grown += "GDI objects grew" + at + "\n";
        if (b.UserObjects() > a.UserObjects()) grown += "USER objects grew" + at + "\n";
        if (b.privateBytes > a.privateBytes + kPrivateBytesSlack) grown += "private bytes grew" + at + "\n";
    }
    return grown;
}

// Opens `folder` as a user would, rests the pointer on one of its labels
// until the label's tooltip shows, and clicks it: folders opened, tooltips
// shown and labels clicked, whatever the stream happened to do. False if the
// folder did not open or no tooltip showed.
bool Visit(RunningVelmora& velmora, RandomStream& stream, int32_t folder) {
    const int32_t open = ShownFolder(velmora.StillPicture());
    if (open < 0) return false;
    if (open != folder) {
        const POINT header = velmora.HeaderPoint(open, folder);
        Click(header.x, header.y);
        if (!velmora.WaitForFolder(folder)) return false;
    }
    const POINT label = velmora.ItemPoint(Item(folder, stream.Uniform(0, ItemCount(folder) - 1)));
    MoveMouse(label.x, label.y);
    const bool shown = WaitUntil([&] { return velmora.ShowingTooltip() != nullptr; }, 8000);
    Click(label.x, label.y);
    return shown;
}

}  // namespace

TEST(LongRun, HoldsItsObjectsAndMemorySteadyAndHandsOverEveryClick) {
    RunningVelmora velmora;
    ASSERT_TRUE(velmora.Ok());
    MessageWatch watch(velmora.Bar());
    ASSERT_TRUE(watch.Ok()) << "could not watch the bar's messages";
    ResourceWatch resources(velmora.Window());
    ASSERT_TRUE(resources.Ok()) << "could not count the program's resources";
    ClearHandovers();

    RandomStream stream(velmora, kSeed, kPacePercent);
    std::vector<Sample> samples;
    int visits = 0, tooltips = 0;
    auto sample = [&] {
        stream.ReleaseAll();
        velmora.StillPicture();
        const std::optional<ResourceCounts> counts = resources.Count();
        ASSERT_TRUE(counts) << "the program did not answer the count";
        samples.push_back(Sample{stream.InputEvents(), *counts});
    };
    sample();
    ASSERT_GT(samples[0].counts.gdiObjects, 0) << "the program's GDI objects could not be counted";
    ASSERT_GE(samples[0].counts.windows, 2) << "the program's windows could not be counted";
    const int wanted = InputEventsWanted();
    int nextSample = kSampleEvery, nextVisit = kVisitEvery;
    while (stream.InputEvents() < wanted && velmora.Process().IsRunning()) {
        stream.Step();
        if (stream.InputEvents() >= nextVisit) {
            stream.ReleaseAll();
            tooltips += Visit(velmora, stream, visits % kFolderCount);
            ++visits;
            nextVisit += kVisitEvery;
        }
        if (stream.InputEvents() >= nextSample) {
            sample();
            nextSample += kSampleEvery;
        }
    }
    const std::string recent = "the stream's last steps:\n" + stream.Recent();
    ASSERT_TRUE(velmora.Process().IsRunning()) << "the program ended during the stream\n" << recent;
    ASSERT_GE(stream.InputEvents(), wanted);

    std::cout << "seed " << kSeed << ": " << stream.InputEvents() << " input events of the stream; " << visits
              << " visits, " << tooltips << " tooltips shown\n" << Table(samples);
    EXPECT_EQ(Growth(samples), "") << Table(samples);
    EXPECT_EQ(tooltips, visits) << "a folder did not open, or the pointer rested on a label and no tooltip showed";

    // Item clicks in every folder: each was opened, its labels clicked.
    const std::vector<WatchedMessage> messages = watch.Messages();
    std::set<int32_t> folders;
    for (const WatchedMessage& m : messages) {
        if (m.message == servicebar::win32::ServiceBar::kItemClickMessage) folders.insert(m.a);
    }
    EXPECT_EQ(folders.size(), static_cast<size_t>(kFolderCount)) << "not every folder was opened and clicked in";

    std::vector<std::string> expected = LinksOfItemClicks(messages);
    std::cout << expected.size() << " item clicks\n";
    WaitForHandovers(expected.size(), 30000);
    WaitForRecordersToEnd(velmora.Bar(), 20000);
    std::vector<std::string> handed = ReadHandovers();
    std::sort(expected.begin(), expected.end());
    std::sort(handed.begin(), handed.end());
    EXPECT_EQ(handed, expected) << "the links handed over differ from the item clicks";

    EXPECT_EQ(velmora.CloseWithEscape(), 0u);
}
