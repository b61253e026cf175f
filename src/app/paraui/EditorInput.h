// The main window's key-down and wheel handlers of the editor: leaving a whole-row selection with
// the arrow keys, Page Down on the last screen, and wheel notches as line scrolls.
#pragma once

#include <editor/REDaru.h>

namespace kolm::paraui {

// Runs before the editor handles the key. With a row selection and no modifier, an arrow key
// clears it and puts the caret where the editor's own move then leaves it just outside or at the
// edge of the former selection (not consumed). Page Down with the document's end on screen moves
// the caret to the last row, keeping the column where that row is long enough (consumed).
// True when the key is consumed: the editor must not handle it.
bool EditorKeyDown(TREDaru& editor, int key, Qt::KeyboardModifiers modifiers);

// One line scroll per notch of 120 (up for a positive delta), with the editor's AccelRate as it
// was before. remainder carries the part of a notch that high-resolution wheels and touchpads send
// in several events; it starts over when the direction turns.
void EditorMouseWheel(TREDaru& editor, int delta, int& remainder);
// Whole notches of this event only.
void EditorMouseWheel(TREDaru& editor, int delta);

// Sets the editor's OnKeyDown and OnMouseWheel to the two handlers above. The wheel handler marks
// the event handled: the notches are already scrolled, and the editor would scroll them again.
void InstallEditorHooks(TREDaru& editor);

} // namespace kolm::paraui
