/*
 * Finds a process's visible top-level window of a given class by walking all top-level windows
 * with EnumWindows, passing the query through the LPARAM.
 */
#include "support/win32/ProcessWindows.h"

namespace support::win32 {
namespace {

struct FindWindowQuery {
    DWORD pid;
    const wchar_t* className;
    HWND found;
};

BOOL CALLBACK FindProcessWindow(HWND hwnd, LPARAM param) {
    auto* query = reinterpret_cast<FindWindowQuery*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    wchar_t name[256] = {};
    GetClassNameW(hwnd, name, 256);
    // Owner, visibility and exact class name must all match. Returning FALSE stops the walk, so
    // the first match enumerated wins.
    if (pid == query->pid && IsWindowVisible(hwnd) && lstrcmpW(name, query->className) == 0) {
        query->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND VisibleWindowOf(DWORD processId, const wchar_t* className) {
    FindWindowQuery query{processId, className, nullptr};
    EnumWindows(&FindProcessWindow, reinterpret_cast<LPARAM>(&query));
    return query.found;
}

}  // namespace support::win32
