/*
 * Checks the link table and its FindLink lookup against kExpectedRows, a list of (folder, item)
 * pairs in table order, each tagged with the kind of link it must hold. One test walks those rows
 * and applies the form check from LinkForms that matches each kind. It also collects hosts, so it
 * can check that primary pages differ, backup pages share one host and the home page is apart from
 * both. The remaining tests compare FindLink with the table's own text, fix which rows share text,
 * count the distinct links, and confirm that pairs outside the table give null.
 */
#include "links/core/LinkTable.h"

#include "links/core/LinkForms.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <string>

namespace links::core {
namespace {

enum class Kind { PrimaryCheck, BackupCheck, HomePage, Shop, QqChat, Mail };

// Folder and item are the pair handed to FindLink; kind picks the form check that the returned
// link must pass.
struct ExpectedRow {
    int32_t folder;
    int32_t item;
    Kind kind;
    const char* backupPath;  // only for backup check pages
};

// Every row, in the order the lookup must try them.
constexpr ExpectedRow kExpectedRows[] = {
    {0, 0, Kind::PrimaryCheck, nullptr}, {0, 1, Kind::BackupCheck, "/wanfang"},
    {1, 0, Kind::PrimaryCheck, nullptr}, {1, 1, Kind::BackupCheck, "/gocheck"},
    {2, 0, Kind::PrimaryCheck, nullptr}, {2, 1, Kind::BackupCheck, "/qikan"},
    {3, 0, Kind::PrimaryCheck, nullptr}, {3, 1, Kind::BackupCheck, "/cnki"},
    {4, 0, Kind::HomePage, nullptr},     {4, 1, Kind::Shop, nullptr},
    {4, 2, Kind::QqChat, nullptr},       {4, 3, Kind::Shop, nullptr},
    {5, 0, Kind::QqChat, nullptr},       {5, 1, Kind::Mail, nullptr},
};

// Only the pairs and their order are compared here; the link text is checked by the tests below.
// The size assert stops the loop before it can index past either array.
TEST(LinkTable, HasEveryRowInOrder) {
    ASSERT_EQ(LinkTable.size(), std::size(kExpectedRows));
    for (size_t i = 0; i < LinkTable.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(LinkTable[i].folder, kExpectedRows[i].folder);
        EXPECT_EQ(LinkTable[i].item, kExpectedRows[i].item);
    }
}

// The build checks each constant's form (links/core/LinkTable.h); this
// checks that each row uses a constant of the right kind, with the same rules.
TEST(LinkTable, EveryRowFindsALinkOfItsKindAndForm) {
    // insert().second is false for a host already seen, so every PrimaryCheck row must have a host
    // of its own; with four such rows the set ends at size 4.
    std::set<std::string> primaryHosts;
    std::set<std::string> backupHosts;
    // Holds the host of the single HomePage row, checked against the primary hosts once the loop
    // ends.
    std::string homeHost;
    for (const ExpectedRow& row : kExpectedRows) {
        SCOPED_TRACE(testing::Message() << "folder " << row.folder << " item " << row.item);
        const char* found = FindLink(row.folder, row.item);
        // A fatal assert leaves the whole test, so a null result never reaches the std::string
        // constructor on the next line.
        ASSERT_NE(found, nullptr);
        const std::string link = found;
        EXPECT_TRUE(IsPlainAsciiWithoutSpaces(link)) << link;
        switch (row.kind) {
        case Kind::PrimaryCheck: {
            const std::string host(HostOnlyLinkHost(link));
            EXPECT_NE(host, "") << link;
            EXPECT_TRUE(primaryHosts.insert(host).second) << "host shared: " << link;
            break;
        }
        case Kind::BackupCheck: {
            // The test treats an empty host as the link not having the row's backup path after its
            // host; the four backup rows must all give the same host.
            const std::string host(HostBeforePath(link, row.backupPath));
            EXPECT_NE(host, "") << link;
            backupHosts.insert(host);
            break;
        }
        case Kind::HomePage:
            homeHost = HostOnlyLinkHost(link);
            EXPECT_NE(homeHost, "") << link;
            break;
        case Kind::Shop:
            EXPECT_TRUE(IsShopLink(link)) << link;
            break;
        case Kind::QqChat:
            EXPECT_TRUE(IsQqChatLink(link)) << link;
            break;
        case Kind::Mail:
            EXPECT_TRUE(IsMailLink(link)) << link;
            break;
        }
    }
    // Four distinct primary hosts, while the four backup rows must collapse into one.
    EXPECT_EQ(primaryHosts.size(), 4u);
    EXPECT_EQ(backupHosts.size(), 1u) << "the backup pages must share one partner host";
    // The home page host must not match any primary check host.
    EXPECT_EQ(primaryHosts.count(homeHost), 0u);
}

// Each row's pair must lead back to that same row's link, so a second row with the same pair could
// not hide behind an earlier one.
TEST(LinkTable, FindsTheTextTheTableHolds) {
    for (const LinkRow& row : LinkTable) {
        EXPECT_EQ(FindLink(row.folder, row.item), row.link);
    }
}

// Row (4, 3) repeats the Shop text of (4, 1), and (5, 0) repeats the QqChat text of (4, 2). The
// asserts are needed because EXPECT_STREQ treats two null pointers as equal.
TEST(LinkTable, TwoItemsShareTheLinkOfAnother) {
    ASSERT_NE(FindLink(4, 1), nullptr);
    ASSERT_NE(FindLink(4, 2), nullptr);
    EXPECT_STREQ(FindLink(4, 3), FindLink(4, 1));
    EXPECT_STREQ(FindLink(5, 0), FindLink(4, 2));
}

// 14 rows less the two repeated texts above leaves 12.
TEST(LinkTable, HoldsTwelveDistinctLinks) {
    std::set<std::string> links;
    for (const LinkRow& row : LinkTable) {
        links.insert(row.link);
    }
    EXPECT_EQ(links.size(), 12u);
}

// Pairs just past a folder's last item, a folder past the last one, negative indexes and the
// int32_t extremes in each position must all miss.
TEST(LinkTable, PairsInNoRowFindNothing) {
    const std::pair<int32_t, int32_t> pairs[] = {
        {0, 2},        {4, 4},         {5, 2},        {6, 0},        {-1, 0},
        {0, -1},       {-1, -1},       {1, 4},        {INT32_MAX, 0}, {0, INT32_MAX},
        {INT32_MIN, 0}, {0, INT32_MIN}, {INT32_MIN, INT32_MIN},      {INT32_MAX, INT32_MAX},
    };
    for (auto [folder, item] : pairs) {
        EXPECT_EQ(FindLink(folder, item), nullptr) << "folder " << folder << " item " << item;
    }
}

}  // namespace
}  // namespace links::core
