// The key commands, each the whole action of its key.
#include "REDaruCore.h"

namespace kolm {

// Cases that break go on to the shared ScrollToCaret at the end, while those that return skip it.
// The result is true except where RowEndKey, DeleteKey or Unindent decides it; DeleteKey, for one,
// gives false when the text is read-only.
bool TREDaruCore::RunKeyCommand(TKeyCommand command) {
    switch (command) {
    case TKeyCommand::None:
        return true;
    case TKeyCommand::CaretLeft:
        CaretLeft();
        break;
    case TKeyCommand::CaretRight:
        CaretRight();
        break;
    case TKeyCommand::WordLeft:
        WordLeft();
        break;
    case TKeyCommand::WordRight:
        WordRight();
        break;
    case TKeyCommand::RowUp:
        RowUp();
        return true;
    case TKeyCommand::RowDown:
        RowDown();
        return true;
    case TKeyCommand::PageUp:
        PageUp();
        return true;
    case TKeyCommand::PageDown:
        PageDown();
        return true;
    case TKeyCommand::RowStart:
    case TKeyCommand::DocumentStart:
        RowStart(command == TKeyCommand::DocumentStart);
        return true;
    case TKeyCommand::RowEnd:
    case TKeyCommand::DocumentEnd:
        return RowEndKey(command == TKeyCommand::DocumentEnd);
    // InsertKey tells the three apart by the command passed on, then updates the caret and raises
    // OnStatusChange, which the quiet toggle below does not do itself.
    case TKeyCommand::ToggleInsert:
    case TKeyCommand::Paste:
    case TKeyCommand::Copy:
        InsertKey(command);
        return true;
    case TKeyCommand::ToggleInsertQuiet:
        SetInsertMode(!FInsertMode);
        return true;
    case TKeyCommand::Delete:
    case TKeyCommand::CutOrDelete:
        return DeleteKey(command == TKeyCommand::CutOrDelete);
    case TKeyCommand::Unindent:
        return Unindent();
    }
    // Reached only after the four character and word moves.
    ScrollToCaret();
    return true;
}

} // namespace kolm
