#pragma once
// The forms a maker's link values must keep (docs/links.md lists them). The
// program hands each link to the desktop exactly as written, so a value that
// strays is a link that breaks on the user's machine.
// constexpr, so that the build itself checks links/core/LinkValues.h
// (links/core/LinkTable.h) and the unit tests check these rules with the
// same code.

#include <string_view>

namespace links::core {

constexpr std::string_view kHttpScheme = "http://";
constexpr std::string_view kMailScheme = "mailto:";
constexpr std::string_view kShopDomain = ".taobao.com";
// QQ's chat-link endpoint: only the account number between the two parts is
// the maker's.
constexpr std::string_view kQqChatBefore = "http://wpa.qq.com/msgrd?v=3&uin=";
constexpr std::string_view kQqChatAfter = "&site=qq&menu=yes";

constexpr bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

constexpr bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Printable ASCII and nothing else: no space, no control character, no byte
// of a UTF-8 sequence (those are negative or above '~', whatever the
// signedness of char).
constexpr bool IsPlainAsciiWithoutSpaces(std::string_view text) {
    for (char c : text) {
        if (c <= ' ' || c > '~') {
            return false;
        }
    }
    return !text.empty();
}

// A host as it may follow "http://": labels of letters, digits, '-' and '_'
// separated by single dots; no port, no path, no closing slash.
constexpr bool IsHost(std::string_view host) {
    if (host.empty() || host.front() == '.' || host.back() == '.' ||
        host.find("..") != std::string_view::npos) {
        return false;
    }
    // A loop, not std::all_of: that is constexpr only from C++20 on.
    for (char c : host) {  // NOLINT(readability-use-anyofallof)
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!ok) {
            return false;
        }
    }
    return true;
}

// The host of an "http://host" link with nothing after the host, or "" when
// the link is not of that form.
constexpr std::string_view HostOnlyLinkHost(std::string_view link) {
    if (!IsPlainAsciiWithoutSpaces(link) || !StartsWith(link, kHttpScheme)) {
        return {};
    }
    const std::string_view host = link.substr(kHttpScheme.size());
    return IsHost(host) ? host : std::string_view{};
}

// The host of an "http://host<path>" link, or "" when the link has another
// path (or none).
constexpr std::string_view HostBeforePath(std::string_view link, std::string_view path) {
    if (!IsPlainAsciiWithoutSpaces(link) || !StartsWith(link, kHttpScheme) ||
        !EndsWith(link, path) || link.size() < kHttpScheme.size() + path.size()) {
        return {};
    }
    const std::string_view host =
        link.substr(kHttpScheme.size(), link.size() - kHttpScheme.size() - path.size());
    return IsHost(host) ? host : std::string_view{};
}

// A primary check page or the home page: "http://" and a host, nothing after.
constexpr bool IsHostOnlyLink(std::string_view link) {
    return !HostOnlyLinkHost(link).empty();
}

// A backup check page: "http://", the partner's host and the service's path.
constexpr bool IsBackupLink(std::string_view link, std::string_view path) {
    return !HostBeforePath(link, path).empty();
}

// "http://<shop name>.taobao.com", nothing after it; the shop name is one label.
constexpr bool IsShopLink(std::string_view link) {
    const std::string_view host = HostOnlyLinkHost(link);
    if (!EndsWith(host, kShopDomain) || host.size() == kShopDomain.size()) {
        return false;
    }
    return host.substr(0, host.size() - kShopDomain.size()).find('.') == std::string_view::npos;
}

// QQ's chat link, unchanged but for the account number (digits only).
constexpr bool IsQqChatLink(std::string_view link) {
    if (!IsPlainAsciiWithoutSpaces(link) || !StartsWith(link, kQqChatBefore) ||
        !EndsWith(link, kQqChatAfter) ||
        link.size() <= kQqChatBefore.size() + kQqChatAfter.size()) {
        return false;
    }
    const std::string_view number = link.substr(
        kQqChatBefore.size(), link.size() - kQqChatBefore.size() - kQqChatAfter.size());
    return number.find_first_not_of("0123456789") == std::string_view::npos;
}

// "mailto:" and one address: something before a single '@', a host after it.
constexpr bool IsMailLink(std::string_view link) {
    if (!IsPlainAsciiWithoutSpaces(link) || !StartsWith(link, kMailScheme)) {
        return false;
    }
    const std::string_view address = link.substr(kMailScheme.size());
    const size_t at = address.find('@');
    return at != std::string_view::npos && at > 0 &&
           address.find('@', at + 1) == std::string_view::npos && IsHost(address.substr(at + 1));
}

// Whether two hosts are the same; case does not matter in host names.
constexpr bool SameHost(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        const char x = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        const char y = (b[i] >= 'A' && b[i] <= 'Z') ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y) {
            return false;
        }
    }
    return true;
}

// False only when both are well-formed host-only links to the same host: a
// malformed link is reported by its own form check, not as a clash.
constexpr bool HostsDiffer(std::string_view link, std::string_view other) {
    const std::string_view host = HostOnlyLinkHost(link);
    const std::string_view otherHost = HostOnlyLinkHost(other);
    return host.empty() || otherHost.empty() || !SameHost(host, otherHost);
}

// False only when both are well-formed backup links on different hosts.
constexpr bool BackupHostsMatch(std::string_view link, std::string_view path,
                                std::string_view other, std::string_view otherPath) {
    const std::string_view host = HostBeforePath(link, path);
    const std::string_view otherHost = HostBeforePath(other, otherPath);
    return host.empty() || otherHost.empty() || SameHost(host, otherHost);
}

}  // namespace links::core
