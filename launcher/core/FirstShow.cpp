/*
 * Turns the start-up show command, when one was given, into how the main window first shows.
 */
#include "launcher/core/FirstShow.h"

namespace launcher::core {

FirstShow FirstShowFor(std::optional<int> startupShowCommand) {
    if (!startupShowCommand) return FirstShow::Normal;
    switch (*startupShowCommand) {
    case kShowMinimized:
        return FirstShow::Minimised;
    // Every minimise command except kShowMinimized starts it minimised and inactive.
    case kMinimize:
    case kShowMinNoActive:
    case kForceMinimize:
        return FirstShow::MinimisedInactive;
    default:
        return FirstShow::Normal;
    }
}

}  // namespace launcher::core
