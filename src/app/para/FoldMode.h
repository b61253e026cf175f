// The main window's three fold modes on the editor: 0 no folding, 1 at the window edge, 2 at a
// fixed number of columns. The window checks its menu item and keeps FFoldMode itself.
#pragma once

#include "ParaUi.h"

#include <editor/core/FoldSweep.h>
#include <editor/core/REDaruCore.h>

#include <string>
#include <vector>

namespace kolm::para {

// Fold mode 0: aoAutoFormat off, every folded paragraph joined into one row (UnfoldAll), the caret
// to the start of its paragraph, which comes to the top of the view; both scroll bars. It is
// TRefold's unfold run to its end at once.
void DontFold(TREDaruCore& ed, IParaUi& ui);

// Fold modes 1 and 2: BeginFoldAt, then RefoldAt(wrapPos). For mode 1 the window computes
// wrapPos with WindowFoldColumn.
void FoldAt(TREDaruCore& ed, IParaUi& ui, int mode, int wrapPos);
// Their first part: aoAutoFormat on, the mode's scroll bars (vertical only for 1, both for 2).
void BeginFoldAt(TREDaruCore& ed, IParaUi& ui, int mode);

// Switches to a fold mode: DontFold for 0, FoldAt otherwise.
void SwitchFoldMode(TREDaruCore& ed, IParaUi& ui, int mode, int wrapPos);

// The resize rule's re-fold: DefWrapPos := wrapPos and every row re-folded. The caret stays on
// the same character of its paragraph and on the same line of the view. Re-folding never counts
// as a change: an unmodified document stays unmodified (the window then empties its "modified"
// panel and disables the jump to the last edit, as after every resize).
// It is TRefold run to its end at once.
void RefoldAt(TREDaruCore& ed, IParaUi& ui, int wrapPos);

// A caret position that survives re-folding: a byte offset in a paragraph.
struct TParagraphPos {
    int Paragraph = 0;
    std::size_t Offset = 0;
    int FirstRow = 0; // where the paragraph started when the position was taken
};

// RefoldAt (or DontFold) in slices, for a window that keeps answering while a large document
// re-folds. Between the slices the rows on the screen show the new fold, with the caret on its
// character and on its line of the view; the rest of the document follows. After the last slice
// the document, its undo records, the caret and the view are those RefoldAt (DontFold, but for its
// scroll bars) leaves. Nothing else may change the document between the slices (see TFoldSweep).
class TRefold {
public:
    explicit TRefold(TREDaruCore& ed) : FEd(ed), FSweep(ed) {}
    // The re-fold at wrapPos from its first slice on, with undo records or without. One under way
    // is taken over: its loop starts again at the new width, and the caret's place, its line in the
    // view and whether the document counts as modified stay those the first one found.
    void Start(int wrapPos, bool record);
    // DontFold's unfold from its first slice on: aoAutoFormat off, recorded as the editor records.
    void StartUnfold();
    bool Pending() const { return FPending; }
    bool Unfolding() const { return FPending && FSweep.Unfolding(); }
    // A slice of at least `rows` rows, after which with show the screen's rows are folded ahead
    // and the view is on the caret's line; true when the re-fold is complete. With no rows it runs
    // no turn of the loop: with show only the screen, without it only the putting back of the
    // rows folded ahead that the next slice would do first (or the end, once the loop is done).
    bool Run(int rows, bool show = true);
    // How far the re-fold is, from 0 to 1.
    double Progress() const;

private:
    friend void RefoldAt(TREDaruCore& ed, IParaUi& ui, int wrapPos);
    friend void DontFold(TREDaruCore& ed, IParaUi& ui);
    TREDaruCore& FEd;
    TFoldSweep FSweep;
    bool FPending = false;
    bool FRecord = true;
    bool FWasEdited = false;
    TParagraphPos FAt;
    int FScreenLine = 0;
    // The view as the last slice left it on the screen.
    int FShownTop = -1;
    std::vector<std::string> FShownRows;
};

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
