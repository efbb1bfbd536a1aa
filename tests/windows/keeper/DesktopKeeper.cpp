// Holds a test lane's Wine desktop open between test programs (see
// scripts/wine-run). Wine closes a virtual desktop a second after the last
// program on it has ended, and the next program then waits for a new one;
// while this program is attached to the desktop, it stays. It shows nothing
// and lives until the lane's Wine is stopped.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Attaches this thread to the desktop, and starts the desktop if needed.
    if (!GetDesktopWindow()) return 1;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
}
