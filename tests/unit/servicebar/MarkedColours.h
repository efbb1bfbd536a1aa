#pragma once
// A colour table in which every key has a colour of its own, so that a label
// drawn in the colour of another key shows.

#include "servicebar/core/Settings.h"

namespace servicebar::core::testing {

inline BarColours MarkedColours() {
    BarColours c;
    c.crBackGroundColor = Rgb(1, 0, 0);
    c.crFolderTextColor = Rgb(2, 0, 0);
    c.crFolderSelTextColor = Rgb(3, 0, 0);
    c.crFolderTextHoverColor = Rgb(4, 0, 0);
    c.crItemTextColor = Rgb(5, 0, 0);
    c.crItemTextHoverColor = Rgb(6, 0, 0);
    c.crItemSelTextColor = Rgb(7, 0, 0);
    c.crDkShadowBorder = Rgb(8, 0, 0);
    return c;
}

}  // namespace servicebar::core::testing
