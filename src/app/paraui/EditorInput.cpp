// Key-down and wheel handlers of the editor on the main window.
#include "EditorInput.h"

#include <algorithm>
#include <memory>

namespace kolm::paraui {

bool EditorKeyDown(TREDaru& editor, int key, Qt::KeyboardModifiers modifiers) {
    TREDaruCore& ed = editor.Core();
    TSelArea& sel = ed.SelArea();
    const int lastRow = ed.RowCount() - 1;
    // Keys of the numeric keypad carry a modifier of their own; it is not one the user holds.
    const bool plain = (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier;

    if (sel.HasRowSel() && plain &&
        (key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down)) {
        const int first = std::clamp(sel.FirstRow(), 0, lastRow);
        const int last = std::clamp(sel.LastRow(), 0, lastRow);
        sel.ClearRowSel();
        TPoint caret;
        switch (key) {
        case Qt::Key_Left:
            caret = {1, first};
            break;
        case Qt::Key_Up:
            caret = {0, first};
            break;
        case Qt::Key_Right: {
            // Two bytes before the row's end, so the move right stops before a paragraph end. An
            // empty or one-byte row has no such place: its start.
            const int len = int(ed.Rows(last).size());
            caret = ed.TextPosToCaretPos({std::max(0, len - 2), last});
            break;
        }
        default:
            caret = {0, last};
            break;
        }
        ed.SetCaretPos(caret);
        editor.RepaintAll();
        return false;
    }

    if (key == Qt::Key_PageDown && ed.RowCount() - ed.TopRow() < ed.VisibleRowCount()) {
        const int lastLen = int(ed.DisplayText(lastRow).size());
        ed.SetCaretPos({std::min(ed.CaretPos().X, lastLen), lastRow});
        ed.UpdateCaret();
        return true;
    }
    return false;
}

void EditorMouseWheel(TREDaru& editor, int delta, int& remainder) {
    if (remainder != 0 && delta != 0 && (delta > 0) != (remainder > 0)) remainder = 0;
    const long long total = (long long)remainder + delta;
    const long long notches = total / 120; // towards zero
    remainder = int(total - notches * 120);
    const int accel = editor.AccelRate();
    for (long long i = 0; i < notches; ++i)
        editor.VScroll(sbLineUp);
    for (long long i = 0; i > notches; --i)
        editor.VScroll(sbLineDown);
    editor.SetAccelRate(accel);
}

void EditorMouseWheel(TREDaru& editor, int delta) {
    int remainder = 0;
    EditorMouseWheel(editor, delta, remainder);
}

void InstallEditorHooks(TREDaru& editor) {
    TREDaru* ed = &editor;
    editor.OnKeyDown = [ed](int& key, Qt::KeyboardModifiers shift) {
        if (EditorKeyDown(*ed, key, shift)) key = 0;
    };
    auto remainder = std::make_shared<int>(0);
    editor.OnMouseWheel = [ed, remainder](Qt::KeyboardModifiers, int wheelDelta, QPoint, bool& handled) {
        EditorMouseWheel(*ed, wheelDelta, *remainder);
        handled = true;
    };
}

} // namespace kolm::paraui
