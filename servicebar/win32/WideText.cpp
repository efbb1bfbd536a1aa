/*
 * Converts the text that each member pointer selects, for every folder and every item, into
 * WideTexts whose indexes follow the content's folder and item order.
 */
#include "servicebar/win32/WideText.h"

#include <utility>

namespace servicebar::win32 {

using namespace servicebar::core;

WideTexts WideTextsOf(const BarContent& content, std::u16string BarFolder::*folderText,
                      std::u16string BarItem::*itemText) {
    WideTexts texts;
    for (const BarFolder& folder : content) {
        texts.folders.emplace_back(folder.*folderText);
        std::vector<WideText> items;
        for (const BarItem& item : folder.items) items.emplace_back(item.*itemText);
        texts.items.push_back(std::move(items));
    }
    return texts;
}

}  // namespace servicebar::win32
