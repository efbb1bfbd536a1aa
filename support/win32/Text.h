#pragma once
// Text between UTF-8, UTF-16 and the paths of the Linux host as Wine sees them.

#include <string>

namespace support::win32 {

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& wide);
// A path of the Linux host as a Windows program under Wine reaches it: "/a/b" -> "Z:\a\b".
std::wstring WinePath(const std::string& unixPath);

}  // namespace support::win32
