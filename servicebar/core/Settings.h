#pragma once
// The bar's fixed settings and colour table.

#include <cstdint>
#include <string_view>

namespace servicebar::core {

struct Colour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

constexpr Colour Rgb(uint8_t red, uint8_t green, uint8_t blue) { return Colour{red, green, blue}; }

inline bool operator==(const Colour& a, const Colour& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// The control's own names for its colours.
struct BarColours {
    Colour crBackGroundColor;
    Colour crFolderTextColor;
    Colour crFolderSelTextColor;
    Colour crFolderTextHoverColor;
    Colour crItemTextColor;
    Colour crItemTextHoverColor;
    Colour crItemSelTextColor;
    Colour crDkShadowBorder;
};

struct FontDescription {
    std::u16string_view face;
    int height = 0;  // negative: character height in pixels, as a LOGFONT takes it
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    uint8_t charSet = 0;
};

// The control's other switches are set to what this bar is: header style 1
// (the framed gradient the painter draws), icon mode, no icons or pictures,
// and no right-button menu, label editing, item dragging, list mode or
// selected-item animation. They turn off behaviour the bar does not have, so
// they are not modelled; nor are the colours that no part of this bar shows.
struct BarSettings {
    int32_t openFolderAtStart = 0;
    int headerHeight = 0;
    int slideStep = 0;  // pixels per slide step; 0 switches folders without sliding
    bool flatBorder = true;
    FontDescription folderFont;
    FontDescription itemFont;
    BarColours colours;
};

constexpr uint8_t kGb2312CharSet = 134;

constexpr FontDescription kServiceFont{u"宋体", -12, 400, false, false, false, kGb2312CharSet};

constexpr BarSettings ServiceSettings() {
    BarSettings s;
    s.openFolderAtStart = 0;
    s.headerHeight = 23;
    s.slideStep = 30;
    s.flatBorder = true;
    // Two fonts with the same description: the bar keeps them as two objects.
    s.folderFont = kServiceFont;
    s.itemFont = kServiceFont;
    s.colours.crBackGroundColor = Rgb(128, 128, 128);
    s.colours.crFolderTextColor = Rgb(0, 0, 0);
    s.colours.crFolderSelTextColor = Rgb(0, 0, 0);
    s.colours.crFolderTextHoverColor = Rgb(0, 0, 0);
    s.colours.crItemTextColor = Rgb(255, 255, 255);
    s.colours.crItemTextHoverColor = Rgb(0, 0, 255);
    s.colours.crItemSelTextColor = Rgb(255, 255, 0);
    s.colours.crDkShadowBorder = Rgb(0, 60, 115);
    return s;
}

}  // namespace servicebar::core
