#pragma once
// The fixed table that turns a clicked item of the service bar into the link
// it opens, and the build's checks of the maker's values it holds.

#include <array>
#include <cstdint>

#include "links/core/LinkForms.h"
#include "links/core/LinkValues.h"

namespace links::core {

struct LinkRow {
    int32_t folder;
    int32_t item;
    const char* link;
};

// Rows in the order the lookup tries them. Two links serve two items each:
// the shop is also where the Wangwang support chat lives, and the feedback
// chat is the same QQ support account.
inline constexpr std::array<LinkRow, 14> LinkTable{{
    {0, 0, kWanfangCheckLink},
    {0, 1, kWanfangBackupLink},
    {1, 0, kVipCheckLink},
    {1, 1, kVipBackupLink},
    {2, 0, kCnkiJournalCheckLink},
    {2, 1, kCnkiJournalBackupLink},
    {3, 0, kCnkiVipCheckLink},
    {3, 1, kCnkiVipBackupLink},
    {4, 0, kHomePageLink},
    {4, 1, kShopLink},
    {4, 2, kQqChatLink},
    {4, 3, kShopLink},
    {5, 0, kQqChatLink},
    {5, 1, kMailLink},
}};

// The link of the item at (folder, item), or nullptr when no row has the pair.
inline const char* FindLink(int32_t folder, int32_t item) {
    for (const LinkRow& row : LinkTable) {
        if (row.folder == folder && row.item == item) return row.link;
    }
    return nullptr;
}

// What a click on a service bar item does, apart from the desktop: the
// item's link, if it has one, is opened once (`open` is called with the text
// exactly as the table holds it); an item without a link does nothing.
template <typename Open>
void OpenItemLink(int32_t folder, int32_t item, Open&& open) {
    if (const char* link = FindLink(folder, item)) open(link);
}

// A maker who edits links/core/LinkValues.h and only builds learns of a value
// in the wrong form at once, from the build, with the constant named: not
// from a student whose click leads nowhere. docs/links.md shows each form.
static_assert(IsHostOnlyLink(kHomePageLink), "kHomePageLink must be http:// and a host alone");
static_assert(IsHostOnlyLink(kWanfangCheckLink), "kWanfangCheckLink must be http:// and a host alone");
static_assert(IsHostOnlyLink(kVipCheckLink), "kVipCheckLink must be http:// and a host alone");
static_assert(IsHostOnlyLink(kCnkiJournalCheckLink), "kCnkiJournalCheckLink must be http:// and a host alone");
static_assert(IsHostOnlyLink(kCnkiVipCheckLink), "kCnkiVipCheckLink must be http:// and a host alone");

// Each service has a host of its own, and none is the home page's.
static_assert(HostsDiffer(kVipCheckLink, kWanfangCheckLink),
              "kVipCheckLink must have a host of its own, not another check page's");
static_assert(HostsDiffer(kCnkiJournalCheckLink, kWanfangCheckLink) &&
                  HostsDiffer(kCnkiJournalCheckLink, kVipCheckLink),
              "kCnkiJournalCheckLink must have a host of its own, not another check page's");
static_assert(HostsDiffer(kCnkiVipCheckLink, kWanfangCheckLink) && HostsDiffer(kCnkiVipCheckLink, kVipCheckLink) &&
                  HostsDiffer(kCnkiVipCheckLink, kCnkiJournalCheckLink),
              "kCnkiVipCheckLink must have a host of its own, not another check page's");
static_assert(HostsDiffer(kHomePageLink, kWanfangCheckLink) && HostsDiffer(kHomePageLink, kVipCheckLink) &&
                  HostsDiffer(kHomePageLink, kCnkiJournalCheckLink) && HostsDiffer(kHomePageLink, kCnkiVipCheckLink),
              "kHomePageLink must have a host of its own, not a check page's");

// The four backup pages: one partner host, each service's own path.
static_assert(IsBackupLink(kWanfangBackupLink, "/wanfang"), "kWanfangBackupLink must be http://, a host and /wanfang");
static_assert(IsBackupLink(kVipBackupLink, "/gocheck"), "kVipBackupLink must be http://, a host and /gocheck");
static_assert(IsBackupLink(kCnkiJournalBackupLink, "/qikan"),
              "kCnkiJournalBackupLink must be http://, a host and /qikan");
static_assert(IsBackupLink(kCnkiVipBackupLink, "/cnki"), "kCnkiVipBackupLink must be http://, a host and /cnki");
static_assert(BackupHostsMatch(kVipBackupLink, "/gocheck", kWanfangBackupLink, "/wanfang"),
              "kVipBackupLink must be on kWanfangBackupLink's host");
static_assert(BackupHostsMatch(kCnkiJournalBackupLink, "/qikan", kWanfangBackupLink, "/wanfang"),
              "kCnkiJournalBackupLink must be on kWanfangBackupLink's host");
static_assert(BackupHostsMatch(kCnkiVipBackupLink, "/cnki", kWanfangBackupLink, "/wanfang"),
              "kCnkiVipBackupLink must be on kWanfangBackupLink's host");

static_assert(IsShopLink(kShopLink), "kShopLink must be http://<shop name>.taobao.com alone");
static_assert(IsQqChatLink(kQqChatLink), "kQqChatLink must be QQ's chat link with only the number changed");
static_assert(IsMailLink(kMailLink), "kMailLink must be mailto: and one address");

}  // namespace links::core
