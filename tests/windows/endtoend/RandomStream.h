#pragma once
// A seeded stream of random real input over the program's window and the
// desktop around it: moves, clicks, double-clicks, drags, right clicks, wheel
// turns, keys (none that closes the window) and header clicks in the middle
// of slides, at a user's pace and faster.

#include <windows.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/windows/endtoend/MessageWatch.h"
#include "tests/windows/endtoend/RunningVelmora.h"

namespace endtoend {

class RandomStream {
public:
    // `pacePercent` scales every pause of the stream: 100 is a user's pace.
    RandomStream(RunningVelmora& velmora, uint32_t seed, int pacePercent = 100);

    // One step: a few input events, and the pauses between them.
    void Step();
    // Lets go of everything the stream may hold.
    void ReleaseAll();

    int InputEvents() const { return m_inputs; }
    // The last steps, for the failure message.
    std::string Recent() const;
    // A random number in [lo, hi], from the stream's seed.
    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_random); }

private:
    void Pause(int lo, int hi);
    // Somewhere in a header's place, mostly while the folder likely open is
    // (a click there then likely opens that header's folder), else for any.
    POINT HeaderPoint();
    POINT Pick();
    POINT LabelPoint(int32_t folder);
    POINT Outside();
    POINT Near(POINT p);
    void Mouse(DWORD flags, POINT p, DWORD data = 0);
    void Move(POINT p) { Mouse(0, p); }
    void Left(bool down, POINT p) { Mouse(down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP, p); }
    void ClickAt(POINT p) {
        Left(true, p);
        Left(false, p);
    }
    void Key();

    RunningVelmora& m_velmora;
    std::mt19937 m_random;
    int m_pacePercent;
    RECT m_window{};
    SIZE m_clientSize{};
    int m_inputs = 0;
    // The folder the stream's own header clicks have most likely opened; a
    // guess only, since a press may be dragged off or land during a slide.
    int32_t m_guessOpen = 0;
    std::vector<std::string> m_log;
};

bool IsItem(int32_t folder, int32_t item);
// The link of every item-click event among `messages`, in their order.
std::vector<std::string> LinksOfItemClicks(const std::vector<WatchedMessage>& messages);

}  // namespace endtoend
