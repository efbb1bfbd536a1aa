#include "tests/windows/endtoend/RandomStream.h"

#include <algorithm>
#include <iterator>
#include <sstream>

#include "servicebar/win32/ServiceBar.h"

using namespace harness;

namespace endtoend {

namespace {

// How far around the window the stream reaches onto the desktop.
constexpr int kAround = 40;

// Keys that must change nothing: no Esc, no Alt (Alt+F4, Alt+Space and the
// menu key F10 would reach the window's frame, not the bar).
constexpr WORD kKeys[] = {'A', 'Q', 'Z', '1', '9', VK_SPACE, VK_RETURN, VK_TAB, VK_BACK, VK_DELETE, VK_INSERT,
                          VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME, VK_END, VK_PRIOR, VK_NEXT, VK_F1, VK_F2,
                          VK_F5, VK_F12};

}  // namespace

RandomStream::RandomStream(RunningVelmora& velmora, uint32_t seed, int pacePercent)
    : m_velmora(velmora), m_random(seed), m_pacePercent(pacePercent) {
    GetWindowRect(velmora.Window(), &m_window);
    RECT client{};
    GetClientRect(velmora.Window(), &client);
    m_clientSize = SIZE{client.right, client.bottom};
}

void RandomStream::Step() {
    const int kind = Uniform(0, 99);
    if (kind < 22) {
        Move(Pick());
    } else if (kind < 42) {
        const POINT p = Pick();
        Left(true, p);
        Pause(0, 80);
        Left(false, Near(p));
    } else if (kind < 48) {
        const POINT p = Pick();
        for (int i = 0; i < 2; ++i) {
            Left(true, p);
            Left(false, p);
            Pause(0, 40);
        }
    } else if (kind < 56) {
        Left(true, Pick());
        for (int i = Uniform(1, 5); i > 0; --i) {
            Move(Pick());
            Pause(0, 30);
        }
        Left(false, Pick());
    } else if (kind < 62) {
        const POINT p = Pick();
        Mouse(MOUSEEVENTF_RIGHTDOWN, p);
        Pause(0, 60);
        Mouse(MOUSEEVENTF_RIGHTUP, Near(p));
    } else if (kind < 68) {
        Mouse(MOUSEEVENTF_WHEEL, Pick(), static_cast<DWORD>(WHEEL_DELTA * (Uniform(0, 1) ? 1 : -1) * Uniform(1, 3)));
    } else if (kind < 78) {
        Key();
    } else if (kind < 92) {
        // A header, then another one while the first slide may still run.
        ClickAt(HeaderPoint());
        Pause(0, 250);
        ClickAt(HeaderPoint());
    } else if (kind < 96) {
        // A header, and once its folder may be open, one of its items.
        ClickAt(HeaderPoint());
        Pause(200, 400);
        ClickAt(LabelPoint(m_guessOpen));
    } else {
        Pause(50, 400);
    }
    Pause(0, 30);
}

void RandomStream::ReleaseAll() {
    Mouse(MOUSEEVENTF_LEFTUP, Outside());
    Mouse(MOUSEEVENTF_RIGHTUP, Outside());
    SendKeyNow(VK_SHIFT, true);
    SendKeyNow(VK_CONTROL, true);
}

std::string RandomStream::Recent() const {
    std::string text;
    const size_t from = m_log.size() > 40 ? m_log.size() - 40 : 0;
    for (size_t i = from; i < m_log.size(); ++i) text += m_log[i] + "\n";
    return text;
}

void RandomStream::Pause(int lo, int hi) {
    const int ms = Uniform(lo, hi) * m_pacePercent / 100;
    if (ms > 0) Sleep(static_cast<DWORD>(ms));
}

POINT RandomStream::Pick() {
    const int where = Uniform(0, 99);
    if (where < 35) {
        // On or just around a label, mostly of the folder that is likely
        // open (only its labels answer), else of any folder.
        return LabelPoint(Uniform(0, 2) ? m_guessOpen : Uniform(0, kFolderCount - 1));
    }
    if (where < 60) return HeaderPoint();
    if (where < 90) return m_velmora.OnScreen(Uniform(0, m_clientSize.cx - 1), Uniform(0, m_clientSize.cy - 1));
    return Outside();
}

// On or just around one of `folder`'s labels, where they lie while it is open.
POINT RandomStream::LabelPoint(int32_t folder) {
    const ItemFacts& item = Item(folder, Uniform(0, ItemCount(folder) - 1));
    const RECT& b = item.labelBox;
    return m_velmora.OnScreen(Uniform(b.left - 2, b.right + 1), Uniform(b.top - 2, b.bottom + 1));
}

POINT RandomStream::HeaderPoint() {
    const bool aimed = Uniform(0, 3) != 0;
    const int32_t folder = Uniform(0, kFolderCount - 1);
    const RECT r = HeaderRect(aimed ? m_guessOpen : Uniform(0, kFolderCount - 1), folder);
    if (aimed) m_guessOpen = folder;
    return m_velmora.OnScreen(Uniform(r.left, std::min<int>(r.right, m_clientSize.cx) - 1),
                              Uniform(r.top, r.bottom - 1));
}

// The desktop just around the window; never the window's own frame.
POINT RandomStream::Outside() {
    switch (Uniform(0, 3)) {
    case 0: return POINT{Uniform(m_window.left - kAround, m_window.right + kAround), m_window.top - Uniform(1, kAround)};
    case 1: return POINT{Uniform(m_window.left - kAround, m_window.right + kAround), m_window.bottom + Uniform(0, kAround - 1)};
    case 2: return POINT{m_window.left - Uniform(1, kAround), Uniform(m_window.top, m_window.bottom)};
    default: return POINT{m_window.right + Uniform(0, kAround - 1), Uniform(m_window.top, m_window.bottom)};
    }
}

// The same point or one a few pixels away, as a hand that moves a little.
POINT RandomStream::Near(POINT p) {
    if (Uniform(0, 2) == 0) return p;
    return POINT{p.x + Uniform(-3, 3), p.y + Uniform(-3, 3)};
}

void RandomStream::Mouse(DWORD flags, POINT p, DWORD data) {
    SendMouseNow(flags, p.x, p.y, data);
    ++m_inputs;
    std::ostringstream line;
    line << "mouse 0x" << std::hex << flags << std::dec << " at " << p.x - m_window.left << "," << p.y - m_window.top
         << " (window)";
    if (data) line << " data " << static_cast<int>(data);
    m_log.push_back(line.str());
}

void RandomStream::Key() {
    const WORD vk = kKeys[Uniform(0, static_cast<int>(std::size(kKeys)) - 1)];
    const int modifier = Uniform(0, 3);
    const WORD held = modifier == 1 ? VK_SHIFT : modifier == 2 ? VK_CONTROL : 0;
    if (held) SendKeyNow(held, false);
    SendKeyNow(vk, false);
    SendKeyNow(vk, true);
    if (held) SendKeyNow(held, true);
    m_inputs += held ? 4 : 2;
    m_log.push_back("key " + std::to_string(vk) + (held ? " with " + std::to_string(held) : std::string()));
}

bool IsItem(int32_t folder, int32_t item) {
    return folder >= 0 && folder < kFolderCount && item >= 0 && item < ItemCount(folder);
}

std::vector<std::string> LinksOfItemClicks(const std::vector<WatchedMessage>& messages) {
    std::vector<std::string> links;
    for (const WatchedMessage& m : messages) {
        if (m.message == servicebar::win32::ServiceBar::kItemClickMessage && IsItem(m.a, m.b)) links.push_back(Item(m.a, m.b).link);
    }
    return links;
}

}  // namespace endtoend
