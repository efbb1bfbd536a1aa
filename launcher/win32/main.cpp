#include <windows.h>

#include "launcher/win32/WinPlatform.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // The command line is ignored. The show command is read by the window
    // itself from the start-up information, the same place it comes from here.
    return launcher::win32::RunProgram(instance, &launcher::win32::MainWindow::Create);
}
