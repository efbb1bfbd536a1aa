// The bar's items and the link table are written in two places, the labels in
// servicebar and the links here; they meet only when an item is clicked. Every
// item the bar shows must have exactly one row, and no row may name an item
// the bar does not show.

#include "links/core/LinkTable.h"
#include "servicebar/core/Content.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <utility>

namespace links::core {
namespace {

using Pair = std::pair<int32_t, int32_t>;

std::map<Pair, int> RowsPerPair() {
    std::map<Pair, int> rows;
    for (const LinkRow& row : LinkTable) ++rows[Pair{row.folder, row.item}];
    return rows;
}

TEST(ContentAndLinks, EveryItemOfTheBarHasExactlyOneRow) {
    const servicebar::core::BarContent content = servicebar::core::ServiceContent();
    const std::map<Pair, int> rows = RowsPerPair();
    for (size_t folder = 0; folder < content.size(); ++folder) {
        for (size_t item = 0; item < content[folder].items.size(); ++item) {
            const Pair pair{static_cast<int32_t>(folder), static_cast<int32_t>(item)};
            const auto found = rows.find(pair);
            EXPECT_EQ(found == rows.end() ? 0 : found->second, 1)
                << "folder " << folder << " item " << item << " rows";
            EXPECT_NE(FindLink(pair.first, pair.second), nullptr) << "folder " << folder << " item " << item;
        }
    }
}

TEST(ContentAndLinks, NoRowNamesAnItemTheBarDoesNotShow) {
    const servicebar::core::BarContent content = servicebar::core::ServiceContent();
    for (const LinkRow& row : LinkTable) {
        const bool folderShown = row.folder >= 0 && static_cast<size_t>(row.folder) < content.size();
        EXPECT_TRUE(folderShown && row.item >= 0 &&
                    static_cast<size_t>(row.item) < content[static_cast<size_t>(row.folder)].items.size())
            << "row for folder " << row.folder << " item " << row.item << " (" << row.link << ")";
    }
}

}  // namespace
}  // namespace links::core
