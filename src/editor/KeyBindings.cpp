// The key table of the control.
#include "KeyBindings.h"

#include <array>

namespace kolm {

namespace {

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier, kShift = Qt::ShiftModifier,
                                kCtrl = Qt::ControlModifier;

// Entry order decides when several modifiers are held: Shift+Ctrl+Insert pastes because the Shift
// entry stands before the Ctrl one, and Shift+Ctrl+Delete gives None because the Ctrl entry comes
// first.
const std::array kBindings{
    TKeyBinding{Qt::Key_Left, kCtrl, TKeyCommand::WordLeft},
    TKeyBinding{Qt::Key_Left, kNone, TKeyCommand::CaretLeft},
    TKeyBinding{Qt::Key_Right, kCtrl, TKeyCommand::WordRight},
    TKeyBinding{Qt::Key_Right, kNone, TKeyCommand::CaretRight},
    TKeyBinding{Qt::Key_Up, kNone, TKeyCommand::RowUp},
    TKeyBinding{Qt::Key_Down, kNone, TKeyCommand::RowDown},
    TKeyBinding{Qt::Key_PageUp, kNone, TKeyCommand::PageUp},
    TKeyBinding{Qt::Key_PageDown, kNone, TKeyCommand::PageDown},
    TKeyBinding{Qt::Key_Home, kCtrl, TKeyCommand::DocumentStart},
    TKeyBinding{Qt::Key_Home, kNone, TKeyCommand::RowStart},
    TKeyBinding{Qt::Key_End, kCtrl, TKeyCommand::DocumentEnd},
    TKeyBinding{Qt::Key_End, kNone, TKeyCommand::RowEnd},
    TKeyBinding{Qt::Key_Insert, kShift, TKeyCommand::Paste},
    TKeyBinding{Qt::Key_Insert, kCtrl, TKeyCommand::Copy},
    TKeyBinding{Qt::Key_Insert, kNone, TKeyCommand::ToggleInsert},
    TKeyBinding{Qt::Key_Clear, kNone, TKeyCommand::ToggleInsertQuiet},
    TKeyBinding{Qt::Key_Delete, kCtrl, TKeyCommand::None},
    TKeyBinding{Qt::Key_Delete, kShift, TKeyCommand::CutOrDelete},
    TKeyBinding{Qt::Key_Delete, kNone, TKeyCommand::Delete},
    // BackSpace without Ctrl arrives as a character.
    TKeyBinding{Qt::Key_Backspace, kCtrl, TKeyCommand::Unindent},
    TKeyBinding{Qt::Key_Backspace, kNone, TKeyCommand::None},
};

} // namespace

// The span refers to the static table, so it stays valid for the whole run.
std::span<const TKeyBinding> KeyBindings() {
    return kBindings;
}

// An entry without modifiers matches whatever is held, so Shift+Left finds CaretLeft. A binding to
// None is still returned as a binding; callers must tell it apart from a null result.
const TKeyBinding* FindKeyBinding(int key, Qt::KeyboardModifiers mods) {
    for (const TKeyBinding& b : kBindings)
        if (b.Key == key && (mods & b.Held) == b.Held) return &b;
    return nullptr;
}

// Entries that need a modifier are passed over: Paste gives 0, as its one entry needs Shift.
int KeyFor(TKeyCommand command) {
    for (const TKeyBinding& b : kBindings)
        if (b.Command == command && b.Held == kNone) return b.Key;
    return 0;
}

} // namespace kolm
