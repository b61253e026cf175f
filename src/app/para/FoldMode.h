// The main window's three fold modes on the editor: 0 no folding, 1 at the window edge, 2 at a
// fixed number of columns. The window checks its menu item and keeps FFoldMode itself.
#pragma once

#include "ParaUi.h"

#include <editor/core/REDaruCore.h>

namespace kolm::para {

// Fold mode 0: aoAutoFormat off, every folded paragraph joined into one row, the caret to the
// start of its paragraph, which comes to the top of the view; both scroll bars.
void DontFold(TREDaruCore& ed, IParaUi& ui);

// Fold modes 1 and 2: aoAutoFormat on, the mode's scroll bars (vertical only for 1, both for 2),
// then RefoldAt(wrapPos). For mode 1 the window computes wrapPos with WindowFoldColumn.
void FoldAt(TREDaruCore& ed, IParaUi& ui, int mode, int wrapPos);

// Switches to a fold mode: DontFold for 0, FoldAt otherwise.
void SwitchFoldMode(TREDaruCore& ed, IParaUi& ui, int mode, int wrapPos);

// The resize rule's re-fold: DefWrapPos := wrapPos and every row re-folded. The caret stays on
// the same character of its paragraph and on the same line of the view. Re-folding never counts
// as a change: an unmodified document stays unmodified (the window then empties its "modified"
// panel and disables the jump to the last edit, as after every resize).
void RefoldAt(TREDaruCore& ed, IParaUi& ui, int wrapPos);

// What the fold column of mode 1 is computed from.
struct TFoldGeometry {
    int EditorWidth = 0;            // the editor's width in pixels
    int LeftMgn = 0;                // the editor's left margin in pixels
    int CharWidth = 0;              // the editor's cell width
    bool VerticalScrollBar = false; // ScrollBars is vertical or both
    int ScrollBarWidth = 0;         // the platform's vertical scroll bar width
    bool FoldMark = false;          // voFoldMark is shown
};

// The fold column for the window edge, or `current` when the window is too narrow for 3 columns
// or the cell width is not known yet.
int WindowFoldColumn(const TFoldGeometry& g, int current);

} // namespace kolm::para
