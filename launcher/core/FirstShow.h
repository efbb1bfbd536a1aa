#pragma once
// How the main window is first shown, given the show command that whoever
// started the program asked for (a shortcut's "Run" setting, for instance).

#include <optional>

namespace launcher::core {

// The platform's show command numbers (SW_*), as STARTUPINFO carries them.
constexpr int kShowNormal = 1;
constexpr int kShowMinimized = 2;
constexpr int kMinimize = 6;
constexpr int kShowMinNoActive = 7;
constexpr int kForceMinimize = 11;

// Each is the show command that shows the window so.
enum class FirstShow {
    Normal = kShowNormal,                    // at the fixed place and size, activated
    Minimised = kShowMinimized,              // minimised and activated
    MinimisedInactive = kShowMinNoActive,    // minimised, leaving the active window as it is
};

// The window's size never changes, so no command maximises it; a minimise
// command starts it minimised, as other programs do, and everything else
// (hide included: the window is always shown) shows it normally.
FirstShow FirstShowFor(std::optional<int> startupShowCommand);

}  // namespace launcher::core
