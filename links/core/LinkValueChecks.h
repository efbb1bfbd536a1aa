/*
 * Runs the constexpr form checks of links/core/LinkForms.h on each constant of
 * links/core/LinkValues.h at compile time. Each link's own form is checked first, then the
 * relations between links: the home page and the four check pages on hosts of their own, and the
 * four backup pages on one shared host. Only static_asserts live here, so nothing is emitted into
 * the program.
 */
#pragma once
// Stops the build when a value in links/core/LinkValues.h breaks its form, naming
// the constant: a maker who edits the links and only builds learns it at
// once, not from a student whose click leads nowhere. docs/links.md shows
// each form.

#include "links/core/LinkForms.h"
#include "links/core/LinkValues.h"

namespace links {

static_assert(IsHostOnlyLink(kHomePageLink),
              "kHomePageLink (links/core/LinkValues.h): write http:// and the host, nothing after it "
              "(no https, no path, no closing slash, plain ASCII, no space)");
static_assert(IsHostOnlyLink(kWanfangCheckLink),
              "kWanfangCheckLink (links/core/LinkValues.h): write http:// and the host, nothing after it "
              "(no https, no path, no closing slash, plain ASCII, no space)");
static_assert(IsHostOnlyLink(kVipCheckLink),
              "kVipCheckLink (links/core/LinkValues.h): write http:// and the host, nothing after it "
              "(no https, no path, no closing slash, plain ASCII, no space)");
static_assert(IsHostOnlyLink(kCnkiJournalCheckLink),
              "kCnkiJournalCheckLink (links/core/LinkValues.h): write http:// and the host, nothing after it "
              "(no https, no path, no closing slash, plain ASCII, no space)");
static_assert(IsHostOnlyLink(kCnkiVipCheckLink),
              "kCnkiVipCheckLink (links/core/LinkValues.h): write http:// and the host, nothing after it "
              "(no https, no path, no closing slash, plain ASCII, no space)");

// Each service has a host of its own, and none is the home page's.
static_assert(HostsDiffer(kVipCheckLink, kWanfangCheckLink),
              "kVipCheckLink (links/core/LinkValues.h): has the same host as kWanfangCheckLink; "
              "each check service needs a host of its own");
static_assert(HostsDiffer(kCnkiJournalCheckLink, kWanfangCheckLink) &&
                  HostsDiffer(kCnkiJournalCheckLink, kVipCheckLink),
              "kCnkiJournalCheckLink (links/core/LinkValues.h): has the same host as another check page; "
              "each check service needs a host of its own");
static_assert(HostsDiffer(kCnkiVipCheckLink, kWanfangCheckLink) &&
                  HostsDiffer(kCnkiVipCheckLink, kVipCheckLink) &&
                  HostsDiffer(kCnkiVipCheckLink, kCnkiJournalCheckLink),
              "kCnkiVipCheckLink (links/core/LinkValues.h): has the same host as another check page; "
              "each check service needs a host of its own");
static_assert(HostsDiffer(kHomePageLink, kWanfangCheckLink) &&
                  HostsDiffer(kHomePageLink, kVipCheckLink) &&
                  HostsDiffer(kHomePageLink, kCnkiJournalCheckLink) &&
                  HostsDiffer(kHomePageLink, kCnkiVipCheckLink),
              "kHomePageLink (links/core/LinkValues.h): has the same host as a check page; "
              "the home page and the four check pages each need a host of their own");

static_assert(IsBackupLink(kWanfangBackupLink, "/wanfang"),
              "kWanfangBackupLink (links/core/LinkValues.h): write http://, the partner's host and /wanfang, "
              "nothing else (no https, no closing slash, plain ASCII, no space)");
static_assert(IsBackupLink(kVipBackupLink, "/gocheck"),
              "kVipBackupLink (links/core/LinkValues.h): write http://, the partner's host and /gocheck, "
              "nothing else (no https, no closing slash, plain ASCII, no space)");
static_assert(IsBackupLink(kCnkiJournalBackupLink, "/qikan"),
              "kCnkiJournalBackupLink (links/core/LinkValues.h): write http://, the partner's host and /qikan, "
              "nothing else (no https, no closing slash, plain ASCII, no space)");
static_assert(IsBackupLink(kCnkiVipBackupLink, "/cnki"),
              "kCnkiVipBackupLink (links/core/LinkValues.h): write http://, the partner's host and /cnki, "
              "nothing else (no https, no closing slash, plain ASCII, no space)");

// The four backup pages live on one partner host.
static_assert(BackupHostsMatch(kVipBackupLink, "/gocheck", kWanfangBackupLink, "/wanfang"),
              "kVipBackupLink (links/core/LinkValues.h): is on another host than kWanfangBackupLink; "
              "all four backup pages use the same partner host");
// Each backup host is compared with kWanfangBackupLink's alone; since equal hosts are equal to
// each other, passing all three puts the four on one host.
static_assert(BackupHostsMatch(kCnkiJournalBackupLink, "/qikan", kWanfangBackupLink, "/wanfang"),
              "kCnkiJournalBackupLink (links/core/LinkValues.h): is on another host than kWanfangBackupLink; "
              "all four backup pages use the same partner host");
static_assert(BackupHostsMatch(kCnkiVipBackupLink, "/cnki", kWanfangBackupLink, "/wanfang"),
              "kCnkiVipBackupLink (links/core/LinkValues.h): is on another host than kWanfangBackupLink; "
              "all four backup pages use the same partner host");

static_assert(IsShopLink(kShopLink),
              "kShopLink (links/core/LinkValues.h): write http://<shop name>.taobao.com, nothing after it "
              "(no https, no path, no closing slash, plain ASCII, no space)");
// The number must have at least one digit, since the link must be longer than the two fixed parts
// together.
static_assert(IsQqChatLink(kQqChatLink),
              "kQqChatLink (links/core/LinkValues.h): keep "
              "http://wpa.qq.com/msgrd?v=3&uin=<number>&site=qq&menu=yes as it is and change only "
              "the number (digits only)");
static_assert(IsMailLink(kMailLink),
              "kMailLink (links/core/LinkValues.h): write mailto: and one address, such as "
              "mailto:service@example.com (plain ASCII, no space)");

}  // namespace links
