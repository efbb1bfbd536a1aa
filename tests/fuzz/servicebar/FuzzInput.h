#pragma once
// Turns the fuzzer's bytes into a bar to test and a stream of inputs for it.
// Every byte string decodes to something: missing bytes read as zero.

#include "servicebar/core/Content.h"
#include "servicebar/core/Geometry.h"
#include "servicebar/core/Layout.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace barfuzz {

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool AtEnd() const { return m_pos >= m_size; }
    uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    int16_t Int16() {
        const uint16_t low = Byte();
        const uint16_t high = Byte();
        return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

enum class ContentKind {
    Service,      // the launcher's six folders and fourteen items
    Overflowing,  // folders with more and longer labels than the item area holds
};

struct BarSetup {
    ContentKind content = ContentKind::Service;
    servicebar::core::Size size{300, 485};
};

servicebar::core::BarContent MakeContent(ContentKind kind);

// The first byte picks the content and whether the bar starts at the
// launcher's size or at one read from the next bytes.
BarSetup ReadSetup(ByteReader& in);

// A bar size read from the input: from nothing at all to larger than any
// screen, the launcher's own size among them.
servicebar::core::Size ReadSize(ByteReader& in);

enum class Op {
    Press,
    DoublePress,
    Move,
    Release,
    Click,  // a press and a release at one point
    Leave,
    CaptureLost,
    RightPress,
    RightRelease,
    Tick,
    TicksToLanding,
    Resize,
    ActivateItem,
    ActivateHeader,
    AccessibleAction,
    Count,
};

// A point read from the input, given the boxes the bar shows now (headers,
// labels, arrows, then the item area) and where the pointer was last:
// anywhere at all, on or beside every edge and corner of a box, anywhere
// inside the bar, or at or next to the last point.
servicebar::core::Point ReadPoint(ByteReader& in, const std::vector<servicebar::core::Rect>& boxes, servicebar::core::Size bar,
                            servicebar::core::Point last);

}  // namespace barfuzz
