// What a key asks of the editor: the commands of the key table, named without the window
// system's key codes. The widget binds keys to them; the core runs them.
#pragma once

#include <cstdint>

namespace kolm {

enum class TKeyCommand : std::uint8_t {
    None, // a bound key that does nothing itself
    CaretLeft,
    CaretRight,
    WordLeft,
    WordRight,
    RowUp,
    RowDown,
    PageUp,
    PageDown,
    RowStart,
    DocumentStart,
    RowEnd,
    DocumentEnd,
    ToggleInsert,      // and shows the caret's new shape
    ToggleInsertQuiet, // the mode alone
    Paste,             // the Insert key's, as Copy
    Copy,
    Delete,
    CutOrDelete, // a selection goes to the clipboard first
    Unindent,
};

// The commands that only move the caret: with Shift they start or extend a selection.
constexpr bool IsCaretMove(TKeyCommand c) {
    return c >= TKeyCommand::CaretLeft && c <= TKeyCommand::DocumentEnd;
}

} // namespace kolm
