# What every Windows build of the program is compiled with: Unicode, the
# lean Win32 headers without min/max macros, Windows 7 as the oldest system.
# The Windows build and the lint of the glue (VelmoraLint) both read it.
set(VELMORA_WINDOWS_DEFINITIONS UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
