/*
 * Checks the link-form predicates against links written right and links that are almost right, and
 * checks the two host comparisons made between links. Each case names the form it is checked as,
 * and Accepts sends it to the matching predicate, so one table covers all five forms. Some rules
 * are also checked by static_assert, which the constexpr predicates allow.
 */
#include "links/core/LinkForms.h"

#include <gtest/gtest.h>

#include <string>

namespace links::core {
namespace {

// One value per predicate under test; the enum is local to this file.
enum class Form { HostOnly, Backup, Shop, QqChat, Mail };

struct FormCase {
    Form m_form;
    const char* m_link;
    // Whether the predicate for m_form must accept m_link.
    bool m_accepted;
};

// What a maker might write, right and wrong, for each form; the backup cases
// are for the path /qikan.
const FormCase kCases[] = {
    {Form::HostOnly, "http://check.example.com", true},
    {Form::HostOnly, "http://CHECK-1.example.com", true},
    {Form::HostOnly, "https://check.example.com", false},
    {Form::HostOnly, "http://check.example.com/", false},
    {Form::HostOnly, "http://check.example.com/index.html", false},
    {Form::HostOnly, "http://check.example.com?x=1", false},
    {Form::HostOnly, "http://check.example.com:8080", false},
    {Form::HostOnly, "http://check .example.com", false},
    {Form::HostOnly, "http://\xE6\xA3\x80\xE6\xB5\x8B.example.com", false},
    {Form::HostOnly, "http://check..example.com", false},
    {Form::HostOnly, "http://", false},
    {Form::HostOnly, "check.example.com", false},
    {Form::HostOnly, "HTTP://check.example.com", false},
    {Form::HostOnly, "http://check.example.com\t", false},
    // Every end of the letters and digits a host may hold, and the
    // characters just beside them.
    {Form::HostOnly, "http://az-AZ_09.example.com", true},
    {Form::HostOnly, "http://a`b.example.com", false},
    {Form::HostOnly, "http://a{b.example.com", false},
    {Form::HostOnly, "http://a@b.example.com", false},
    {Form::HostOnly, "http://a[b.example.com", false},
    {Form::HostOnly, "http://a/b.example.com", false},
    {Form::Backup, "http://partner.example.com/qikan", true},
    {Form::Backup, "http://partner.example.com/qikan/", false},
    {Form::Backup, "http://partner.example.com/Qikan", false},
    {Form::Backup, "http://partner.example.com/cnki", false},
    {Form::Backup, "https://partner.example.com/qikan", false},
    {Form::Backup, "http://partner.example.com/x/qikan", false},
    {Form::Backup, "http:///qikan", false},
    {Form::Backup, "http://partner example.com/qikan", false},
    // Scheme and path overlap: there is no host between them.
    {Form::Backup, "http://qikan", false},
    {Form::Backup, "http://p.x/qikan", true},
    {Form::Shop, "http://myshop.taobao.com", true},
    {Form::Shop, "http://myshop.taobao.com/", false},
    {Form::Shop, "http://shop.myshop.taobao.com", false},
    {Form::Shop, "http://.taobao.com", false},
    {Form::Shop, "http://taobao.com", false},
    {Form::Shop, "http://myshop.tmall.com", false},
    {Form::Shop, "https://myshop.taobao.com", false},
    {Form::QqChat, "http://wpa.qq.com/msgrd?v=3&uin=123456789&site=qq&menu=yes", true},
    {Form::QqChat, "http://wpa.qq.com/msgrd?v=3&uin=&site=qq&menu=yes", false},
    {Form::QqChat, "http://wpa.qq.com/msgrd?v=3&uin=12345a&site=qq&menu=yes", false},
    {Form::QqChat, "http://wpa.qq.com/msgrd?v=3&uin=123456&site=qq&menu=no", false},
    {Form::QqChat, "http://wpa.qq.com/msgrd?uin=123456&v=3&site=qq&menu=yes", false},
    {Form::QqChat, "https://wpa.qq.com/msgrd?v=3&uin=123456&site=qq&menu=yes", false},
    {Form::QqChat, "http://wpa.qq.com/msgrd?v=3&uin=123 456&site=qq&menu=yes", false},
    {Form::Mail, "mailto:service@example.com", true},
    {Form::Mail, "mailto:", false},
    {Form::Mail, "mailto:service", false},
    {Form::Mail, "mailto:@example.com", false},
    {Form::Mail, "mailto:a@b@example.com", false},
    {Form::Mail, "service@example.com", false},
    {Form::Mail, "mailto:service@example.com/", false},
    {Form::Mail, "mailto:ser vice@example.com", false},
    {Form::Mail, "mailto:a@example.com", true},
    {Form::Mail, "mailto:a@.example.com", false},
    // Printable ASCII from '!' to '~' is all allowed before the '@'.
    {Form::Mail, "mailto:!~@example.com", true},
    {Form::Mail, "mailto:a\x7F@example.com", false},
};

// Backup links are judged against the path "/qikan", the path the backup cases are written for.
// The final return is reached only by a value outside the enum.
bool Accepts(Form form, const std::string& link) {
    switch (form) {
    case Form::HostOnly: return IsHostOnlyLink(link);
    case Form::Backup: return IsBackupLink(link, "/qikan");
    case Form::Shop: return IsShopLink(link);
    case Form::QqChat: return IsQqChatLink(link);
    case Form::Mail: return IsMailLink(link);
    }
    return false;
}

TEST(LinkForms, AcceptExactlyTheWrittenForms) {
    for (const FormCase& c : kCases) {
        // The form is printed as its number, because the enum has no stream output: HostOnly is 0
        // and Mail is 4.
        EXPECT_EQ(Accepts(c.m_form, c.m_link), c.m_accepted)
            << "form " << static_cast<int>(c.m_form) << ": \"" << c.m_link << "\"";
    }
}

// HostsDiffer compares the hosts of two host-only links without regard to case. It reports a
// difference whenever either link is not in that form.
TEST(LinkForms, HostsClashOnlyWhenBothAreWellFormedAndTheSame) {
    EXPECT_FALSE(HostsDiffer("http://a.example.com", "http://A.Example.com"));
    EXPECT_TRUE(HostsDiffer("http://a.example.com", "http://b.example.com"));
    // Case folds from either side, at both ends of the alphabet.
    EXPECT_FALSE(HostsDiffer("http://AZ.example.com", "http://az.example.com"));
    EXPECT_FALSE(HostsDiffer("http://az.example.com", "http://AZ.example.com"));
    EXPECT_TRUE(HostsDiffer("http://AZ.example.com", "http://ay.example.com"));
    // A malformed link is its own check's business.
    EXPECT_TRUE(HostsDiffer("http://a.example.com/", "http://a.example.com"));
    // BackupHostsMatch strips each link's own path before comparing hosts. Here it is true for p
    // against P and false for p against q. It is true again when the second link is malformed (the
    // slash after /cnki), leaving that link to its own check.
    EXPECT_TRUE(BackupHostsMatch("http://p.example.com/qikan", "/qikan", "http://P.example.com/cnki", "/cnki"));
    EXPECT_FALSE(BackupHostsMatch("http://p.example.com/qikan", "/qikan", "http://q.example.com/cnki", "/cnki"));
    EXPECT_TRUE(BackupHostsMatch("http://p.example.com/qikan", "/qikan", "http://q.example.com/cnki/", "/cnki"));
    // Hosts that differ only in their last character.
    EXPECT_FALSE(BackupHostsMatch("http://p.example.com/qikan", "/qikan", "http://p.example.con/cnki", "/cnki"));
}

// The rules hold at compile time, where the build applies them.
static_assert(IsHostOnlyLink("http://check.example.com"));
// A trailing slash is a path, which a host-only link may not have.
static_assert(!IsHostOnlyLink("http://check.example.com/"));
static_assert(IsQqChatLink("http://wpa.qq.com/msgrd?v=3&uin=10000&site=qq&menu=yes"));
// A text shorter than the suffix cannot end with it, so "qikan" fails against "/qikan".
static_assert(EndsWith("/qikan", "/qikan") && !EndsWith("qikan", "/qikan"));

}  // namespace
}  // namespace links::core
