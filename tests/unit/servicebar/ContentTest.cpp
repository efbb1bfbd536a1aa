/*
 * Pins the service bar's folder and item table and the settings it is shaped with: header height,
 * slide step, border, both fonts and the colour table. Each folder and item label must also be its
 * tip. The last test checks that Colour equality compares all three components.
 */
#include "servicebar/core/Content.h"
#include "servicebar/core/Settings.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace servicebar::core {
namespace {

// One expected item, with its folder's label repeated on each row.
struct Row {
    int folder;
    std::u16string folderLabel;
    int item;
    std::u16string itemLabel;
};

TEST(ServiceContent, HoldsTheFolderAndItemTableInDisplayOrder) {
    const Row rows[] = {
        {0, u"万方论文检测", 0, u"开始检测"},     {0, u"万方论文检测", 1, u"备用检测"},
        {1, u"维普论文检测", 0, u"开始检测"},     {1, u"维普论文检测", 1, u"备用检测"},
        {2, u"知网期刊论文检测", 0, u"开始检测"}, {2, u"知网期刊论文检测", 1, u"备用检测"},
        {3, u"知网VIP论文检测", 0, u"开始检测"},  {3, u"知网VIP论文检测", 1, u"备用检测"},
        {4, u"联系我们", 0, u"官方网站"},         {4, u"联系我们", 1, u"淘宝网店"},
        {4, u"联系我们", 2, u"客服QQ"},           {4, u"联系我们", 3, u"客服旺旺"},
        {5, u"失效反馈", 0, u"在线反馈"},         {5, u"失效反馈", 1, u"邮件反馈"},
    };
    const BarContent content = ServiceContent();
    // Six folders and 14 items in all, so no folder holds items beyond the table.
    ASSERT_EQ(content.size(), 6u);
    size_t total = 0;
    for (const BarFolder& folder : content) total += folder.items.size();
    EXPECT_EQ(total, std::size(rows));

    for (const Row& row : rows) {
        // The trace key is folder * 10 + item, for example 43 for folder 4, item 3; it stays
        // unique while items are fewer than 10.
        SCOPED_TRACE(row.folder * 10 + row.item);
        // at() throws on a missing folder or item, so a short table fails the test instead of
        // reading out of range.
        const BarFolder& folder = content.at(static_cast<size_t>(row.folder));
        EXPECT_EQ(folder.label, row.folderLabel);
        EXPECT_EQ(folder.tip, row.folderLabel);
        const BarItem& item = folder.items.at(static_cast<size_t>(row.item));
        EXPECT_EQ(item.label, row.itemLabel);
        EXPECT_EQ(item.tip, row.itemLabel);
    }
}

TEST(ServiceSettings, ShapeTheBarAsTheLauncherNeedsIt) {
    const BarSettings s = ServiceSettings();
    EXPECT_EQ(s.openFolderAtStart, 0);
    // 23 is the header height the layout and hit tests work their numbers from.
    EXPECT_EQ(s.headerHeight, 23);
    EXPECT_EQ(s.slideStep, 30);
    EXPECT_TRUE(s.flatBorder);
    // The folder font and the item font must both match the same description.
    for (const FontDescription& font : {s.folderFont, s.itemFont}) {
        EXPECT_EQ(font.face, u"宋体");
        EXPECT_EQ(font.height, -12);
        EXPECT_EQ(font.weight, 400);
        EXPECT_FALSE(font.italic || font.underline || font.strikeOut);
        EXPECT_EQ(font.charSet, 134);
    }
}

TEST(ServiceSettings, ColourTable) {
    const BarColours c = ServiceSettings().colours;
    const struct {
        const char* key;
        Colour actual;
        Colour expected;
    } rows[] = {
        {"crBackGroundColor", c.crBackGroundColor, Rgb(128, 128, 128)},
        {"crFolderTextColor", c.crFolderTextColor, Rgb(0, 0, 0)},
        {"crFolderSelTextColor", c.crFolderSelTextColor, Rgb(0, 0, 0)},
        {"crFolderTextHoverColor", c.crFolderTextHoverColor, Rgb(0, 0, 0)},
        {"crItemTextColor", c.crItemTextColor, Rgb(255, 255, 255)},
        {"crItemTextHoverColor", c.crItemTextHoverColor, Rgb(0, 0, 255)},
        {"crItemSelTextColor", c.crItemSelTextColor, Rgb(255, 255, 0)},
        {"crDkShadowBorder", c.crDkShadowBorder, Rgb(0, 60, 115)},
    };
    // The trace names the colour key of any row that fails.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_TRUE(row.actual == row.expected);
    }
}

// Changing any single component by one is enough to make two colours unequal.
TEST(Colour, SameOnlyInAllThreeComponents) {
    EXPECT_TRUE(Rgb(0, 60, 115) == Rgb(0, 60, 115));
    EXPECT_FALSE(Rgb(0, 60, 115) == Rgb(1, 60, 115));
    EXPECT_FALSE(Rgb(0, 60, 115) == Rgb(0, 61, 115));
    EXPECT_FALSE(Rgb(0, 60, 115) == Rgb(0, 60, 116));
}

}  // namespace
}  // namespace servicebar::core
