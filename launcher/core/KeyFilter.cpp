/*
 * Decides what Escape and Tab do at window level from the modifiers held; every other key passes
 * on to the focused control.
 */
#include "launcher/core/KeyFilter.h"

namespace launcher::core {

KeyAction FilterKeyDown(Key key, Modifiers modifiers) {
    const bool none = !modifiers.ctrl && !modifiers.shift && !modifiers.alt;
    switch (key) {
    case Key::Escape:
        return none ? KeyAction::Close : KeyAction::PassOn;
    case Key::Tab:
        if (none) return KeyAction::FocusNext;
        // Any other mix of modifiers passes on.
        if (modifiers.shift && !modifiers.ctrl && !modifiers.alt) return KeyAction::FocusPrevious;
        return KeyAction::PassOn;
    case Key::Other:
        break;
    }
    return KeyAction::PassOn;
}

}  // namespace launcher::core
