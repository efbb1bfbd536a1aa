#pragma once
// A label as the W calls take it: UTF-16 code units and a closing zero.
//
// Held in a vector rather than a std::wstring: the library's ready-made wide
// string code would bring its exception machinery into a program that has no
// use for it, and that alone would double the size of the .exe.

#include "servicebar/core/Content.h"

#include <string>
#include <string_view>
#include <vector>

namespace servicebar::win32 {

class WideText {
public:
    explicit WideText(std::u16string_view text) {
        static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide strings are UTF-16");
        m_units.reserve(text.size() + 1);
        for (char16_t unit : text) m_units.push_back(static_cast<wchar_t>(unit));
        m_units.push_back(L'\0');
    }

    const wchar_t* Get() const { return m_units.data(); }
    // In code units, without the closing zero.
    int Length() const { return static_cast<int>(m_units.size()) - 1; }

private:
    std::vector<wchar_t> m_units;
};

// One text of every folder and of each of its items, by folder and item index.
struct WideTexts {
    std::vector<WideText> folders;
    std::vector<std::vector<WideText>> items;
};

// The texts the two members name (the labels, or the tips), converted once
// for the W calls.
WideTexts WideTextsOf(const core::BarContent& content, std::u16string core::BarFolder::*folderText,
                      std::u16string core::BarItem::*itemText);

}  // namespace servicebar::win32
