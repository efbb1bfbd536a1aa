/*
 * Converts between UTF-8 and UTF-16 with the Win32 code-page calls, and maps a host path onto
 * Wine's Z: drive.
 */
#include "support/win32/Text.h"

#include <windows.h>

namespace support::win32 {

std::wstring Widen(const std::string& utf8) {
    if (utf8.empty()) return {};
    // The first call, with no buffer, returns the length needed, and the second fills a string of
    // exactly that size. Empty input returns early because these calls fail on a length of zero.
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string Narrow(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                      nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring WinePath(const std::string& unixPath) {
    // Every slash becomes a backslash after the Z: prefix is added.
    std::wstring path = L"Z:" + Widen(unixPath);
    for (auto& c : path) {
        if (c == L'/') c = L'\\';
    }
    return path;
}

}  // namespace support::win32
