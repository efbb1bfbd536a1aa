#pragma once
// The windows another process shows.

#include <windows.h>

namespace support::win32 {

// The visible top-level window of that class that process `processId` owns,
// or nullptr.
HWND VisibleWindowOf(DWORD processId, const wchar_t* className);

}  // namespace support::win32
