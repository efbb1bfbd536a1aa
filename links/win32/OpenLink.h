#pragma once
// What a click on a service bar item does on the desktop: the item's link is
// handed to the shell, with the owner window the shell should use.

#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <functional>

namespace links::win32 {

// Handler of the service bar's item-click event: opens the item's link, if it has one.
void onServiceItemClicked(int32_t folder, int32_t item);

// Hands one link to the desktop's default handler for its kind.
void openLink(const char* link);

// The two shell calls that hand a link over, held as replaceable functions so
// that a test can watch what is passed without a browser opening. A
// default-constructed ShellCalls makes the real calls.
struct ShellCalls {
    std::function<HWND(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName)>
        findWindowEx = FindWindowExA;
    std::function<HINSTANCE(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters,
                            LPCSTR directory, INT showCommand)>
        shellExecute = ShellExecuteA;
};

// openLink with the given calls in place of the real ones.
void openLinkWith(const ShellCalls& calls, const char* link);

}  // namespace links::win32
