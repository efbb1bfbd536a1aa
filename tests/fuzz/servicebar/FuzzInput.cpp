#include "tests/fuzz/servicebar/FuzzInput.h"

#include <string>
#include <vector>

namespace barfuzz {

using servicebar::core::BarContent;
using servicebar::core::BarFolder;
using servicebar::core::BarItem;
using servicebar::core::Point;
using servicebar::core::Rect;
using servicebar::core::Size;

namespace {

BarFolder Folder(std::u16string label, const std::vector<std::u16string>& items) {
    BarFolder folder{label, label, {}};
    for (const std::u16string& item : items) folder.items.push_back(BarItem{item, item});
    return folder;
}

// One coordinate on or next to the span [low, high): both sides of both edges, and the middle.
int EdgeCoordinate(uint8_t pick, int low, int high) {
    switch (pick % 7) {
    case 0:
        return low - 1;
    case 1:
        return low;
    case 2:
        return low + 1;
    case 3:
        return (low + high) / 2;
    case 4:
        return high - 2;
    case 5:
        return high - 1;
    default:
        return high;
    }
}

}  // namespace

BarContent MakeContent(ContentKind kind) {
    if (kind == ContentKind::Service) return servicebar::core::ServiceContent();
    std::vector<std::u16string> many;
    for (int i = 0; i < 16; ++i) many.push_back(std::u16string(static_cast<size_t>(1 + i % 7), u'检'));
    std::vector<std::u16string> wide;
    // Long enough to wrap over several lines at the launcher's width.
    for (int i = 0; i < 6; ++i) wide.push_back(std::u16string(static_cast<size_t>(20 + 13 * i), u'测'));
    return {
        Folder(u"很多项目", many),
        Folder(u"长标签", wide),
        Folder(u"一项", {u"开始检测"}),
        Folder(u"万方论文检测", {u"开始检测", u"备用检测"}),
        Folder(u"长长长长长长长长长长长长长长长长长长长长长长长长长长长标题", many),
        Folder(u"失效反馈", {u"在线反馈", u"邮件反馈"}),
    };
}

Size ReadSize(ByteReader& in) {
    const uint8_t kind = in.Byte();
    if (kind % 4 == 0) return Size{300, 485};
    // Up to 1023 x 1023: from no bar at all to taller than every header stack.
    const int width = static_cast<int>(static_cast<uint16_t>(in.Int16()) % 1024);
    const int height = static_cast<int>(static_cast<uint16_t>(in.Int16()) % 1024);
    return Size{width, height};
}

BarSetup ReadSetup(ByteReader& in) {
    const uint8_t first = in.Byte();
    BarSetup setup;
    setup.content = (first & 1) ? ContentKind::Overflowing : ContentKind::Service;
    if (first & 2) setup.size = ReadSize(in);
    return setup;
}

Point ReadPoint(ByteReader& in, const std::vector<Rect>& boxes, Size bar, Point last) {
    const uint8_t mode = in.Byte();
    switch (mode % 4) {
    case 0: {
        // Anywhere: far off the bar in every direction, negative included.
        const int x = in.Int16() % 1500;
        const int y = in.Int16() % 1500;
        return Point{x, y};
    }
    case 1: {
        const Rect& box = boxes[in.Byte() % boxes.size()];
        const uint8_t edges = in.Byte();
        return Point{EdgeCoordinate(edges, box.left, box.right), EdgeCoordinate(edges / 7, box.top, box.bottom)};
    }
    case 2: {
        const int x = bar.width > 0 ? static_cast<uint16_t>(in.Int16()) % bar.width : 0;
        const int y = bar.height > 0 ? static_cast<uint16_t>(in.Int16()) % bar.height : 0;
        return Point{x, y};
    }
    default: {
        // The same spot, or one pixel beside it: what the platform repeats,
        // and the smallest real move.
        const uint8_t nudge = in.Byte() % 5;
        const int dx = nudge == 1 ? 1 : nudge == 2 ? -1 : 0;
        const int dy = nudge == 3 ? 1 : nudge == 4 ? -1 : 0;
        return Point{last.x + dx, last.y + dy};
    }
    }
}

}  // namespace barfuzz
